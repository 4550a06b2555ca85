#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish::Radar {

class Trackable;

using OnLeadTargetPositionUpdatedEventHandler = engine::Event<glm::vec3>;

/// Computes, every frame while it has a target, where to aim so that a projectile of
/// `interceptSpeed` meets the target moving at the velocity its linkable variable reports.
class TargetLeader : public engine::Component {
public:
    float interceptSpeed = 0.0f;
    glm::vec3 leadTargetPosition{0.0f};
    engine::Ref<Trackable> target;
    std::string targetVelocityKey = "Velocity";
    bool useTargetBoundsCenter = true;
    OnLeadTargetPositionUpdatedEventHandler onLeadTargetPositionUpdated;

    float InterceptSpeed() const { return interceptSpeed; }
    void SetInterceptSpeed(float s) { interceptSpeed = s; }
    const glm::vec3& LeadTargetPosition() const { return leadTargetPosition; }
    Trackable* Target() const;

    virtual void SetTarget(Trackable* t);
    virtual void ClearTarget();
    void update() override;

    /// Where to aim from `shooterPosition` so that a shot at `interceptSpeed` meets a target now
    /// at `targetPosition` moving at `targetVelocity`. When the shot cannot meet it (no real
    /// solution, or only one in the past) the answer is `targetPosition` itself.
    static glm::vec3 GetLeadPosition(const glm::vec3& shooterPosition, float interceptSpeed,
                                     const glm::vec3& targetPosition, const glm::vec3& targetVelocity);

    static void describe(engine::Schema<TargetLeader>& s);
};

}  // namespace Halden::Skirmish::Radar
