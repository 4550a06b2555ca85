#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "combat/IRootTransformUser.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/physics/Layers.h"
#include "engine/physics/scene/RaycastHit.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

enum class HitScanIntervalType { FrameInterval = 0, TimeInterval = 1, Manual = 2 };

using OnCollisionScannerHitDetectedEventHandler = engine::Event<const engine::RaycastHit&>;

/// Finds what a shot hits: each scan casts a ray from where the object was at the last scan,
/// along its forward axis, as far as it has moved, so a fast shot cannot pass through a thin
/// wall between frames. The nearest hit not on the sender's own body is reported once; then the
/// scanner stays silent until it is switched on again.
class CollisionScanner : public engine::Component, public IRootTransformUser {
public:
    engine::physics::LayerMask hitMask = engine::physics::kDefaultQueryMask;
    HitScanIntervalType hitScanIntervalType = HitScanIntervalType::FrameInterval;
    int hitScanFrameInterval = 1;
    int frameCountSinceLastScan = 1;
    float hitScanTimeInterval = 0.0f;
    float lastHitScanTime = 0.0f;
    glm::vec3 lastPosition{0.0f};
    bool ignoreTriggerColliders = false;
    bool ignoreHierarchyCollision = true;
    engine::Ref<engine::Node> rootTransform;
    OnCollisionScannerHitDetectedEventHandler onHitDetected;
    bool disabled = false;

    void SetRootTransform(engine::Node* root) override;
    void onEnable() override;
    /// Runs the scheduled scans.
    void update() override;
    void DoHitScan();
    void SetHitScanDisabled() { disabled = true; }
    void SetHitScanEnabled() { disabled = false; }

    static void describe(engine::Schema<CollisionScanner>& s);

private:
    std::vector<engine::RaycastHit> hits_;  ///< reused by every scan
};

}  // namespace Halden::Skirmish
