#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

namespace Radar {
class TargetLeader;
}

/// Turns a weapon's barrel onto an aim point (the point under the crosshair), or onto the lead
/// point of its target when that lies within a small cone of where the weapon points.
class AimAssist : public engine::Component {
public:
    bool independentUpdate = false;
    engine::Ref<engine::Node> angleReferenceTransform;
    engine::Ref<engine::Node> aimTransform;
    float aimAssistAngle = 0.0f;
    engine::Ref<engine::Node> currentTarget;
    /// A fixed target for use without a target leader: the barrel aims at its position.
    engine::Ref<engine::Node> target;
    engine::Ref<Radar::TargetLeader> targetLeader;

    bool IndependentUpdate() const { return independentUpdate; }
    void IndependentUpdate(bool value) { independentUpdate = value; }
    engine::Node* AimTransform() const { return aimTransform.get(); }

    virtual void UpdateAimAssist();
    /// The barrel looks at `point`, with its parent's up axis as up.
    void Aim(const glm::vec3& point);
    void ClearAim();
    /// Whether the target's lead point (or the fixed target) lies inside the assist cone.
    bool TargetInsideAngle() const;
    void update() override;

    static void describe(engine::Schema<AimAssist>& s);
};

}  // namespace Halden::Skirmish
