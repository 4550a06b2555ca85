/*
 * Casts a ray over the stretch covered since the last scan and raises onHitDetected for the first
 * hit it accepts. onEnable stores the starting point, update decides when a scan is due, and
 * DoHitScan casts, reports and moves the starting point on. A report sets disabled, which ends
 * scanning until the object is enabled again or SetHitScanEnabled is called.
 */
#include "combat/projectiles/CollisionScanner.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/Physics.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {

void CollisionScanner::SetRootTransform(engine::Node* root) {
    rootTransform = engine::Ref<engine::Node>(root);
}

void CollisionScanner::onEnable() {
    disabled = false;
    // A reused object reappears somewhere else; without this its first ray would start where the
    // previous flight ended.
    lastPosition = node()->position();
}

void CollisionScanner::update() {
    switch (hitScanIntervalType) {
        case HitScanIntervalType::FrameInterval:
            if (frameCountSinceLastScan >= hitScanFrameInterval) {
                DoHitScan();
                // The increment after the switch still runs in this update, so the count leaves it
                // as 1. With an interval of 3 the next updates see 1, 2 and 3, and the third one
                // scans.
                frameCountSinceLastScan = 0;
            }
            break;
        case HitScanIntervalType::TimeInterval: {
            const float now = static_cast<float>(engine::Time::time());
            // The test is strict, so an interval of 0 scans whenever time has advanced since the
            // last scan.
            if (now - lastHitScanTime > hitScanTimeInterval) {
                DoHitScan();
                lastHitScanTime = now;
            }
            break;
        }
        case HitScanIntervalType::Manual:
            break;
    }
    ++frameCountSinceLastScan;
}

void CollisionScanner::DoHitScan() {
    if (disabled) return;
    const glm::vec3 position = node()->position();
    const float distance = glm::distance(lastPosition, position);
    if (distance > 0.0f) {
        hits_.clear();
        const auto triggers = ignoreTriggerColliders ? engine::QueryTriggerInteraction::Ignore
                                                     : engine::QueryTriggerInteraction::Collide;
        engine::Physics::RaycastAll(lastPosition, node()->forward(), distance, hits_, hitMask, triggers);
        for (const engine::RaycastHit& hit : hits_) {
            // Only a body sitting on the root node itself is passed over; a hit without a
            // rigidbody always counts.
            if (hit.rigidbody && ignoreHierarchyCollision && rootTransform &&
                hit.rigidbody->node() == rootTransform.get())
                continue;
            // Set before the event, so a listener that calls DoHitScan returns at once and one
            // that calls SetHitScanEnabled has the last word.
            disabled = true;
            onHitDetected.invoke(hit);
            break;
        }
    }
    // Read again because a listener may have moved the object, as Detonator does when it places
    // its node at the hit point.
    lastPosition = node()->position();
}

void CollisionScanner::describe(engine::Schema<CollisionScanner>& s) {
    s.field("hitMask", &CollisionScanner::hitMask)
        .field("hitScanIntervalType", &CollisionScanner::hitScanIntervalType)
        .field("hitScanFrameInterval", &CollisionScanner::hitScanFrameInterval)
        .field("frameCountSinceLastScan", &CollisionScanner::frameCountSinceLastScan)
        .field("hitScanTimeInterval", &CollisionScanner::hitScanTimeInterval)
        .field("lastHitScanTime", &CollisionScanner::lastHitScanTime)
        .field("lastPosition", &CollisionScanner::lastPosition)
        .field("ignoreTriggerColliders", &CollisionScanner::ignoreTriggerColliders)
        .field("ignoreHierarchyCollision", &CollisionScanner::ignoreHierarchyCollision)
        .field("rootTransform", &CollisionScanner::rootTransform)
        .event("onHitDetected", &CollisionScanner::onHitDetected)
        .field("disabled", &CollisionScanner::disabled)
        .operation("DoHitScan", &CollisionScanner::DoHitScan)
        .operation("SetHitScanDisabled", &CollisionScanner::SetHitScanDisabled)
        .operation("SetHitScanEnabled", &CollisionScanner::SetHitScanEnabled);
}

}  // namespace Halden::Skirmish
