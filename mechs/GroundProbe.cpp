/*
 * Runs a cast that gathers hits into a shared buffer, then picks the closest one that does not
 * belong to the caller's body. Since both queries reuse that buffer, one probe must not be used by
 * two threads at once.
 */
#include "mechs/GroundProbe.h"

#include "engine/physics/scene/Physics.h"

namespace Halden::Skirmish {

using engine::Physics;
using engine::QueryTriggerInteraction;

bool GroundProbe::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                             float distance, engine::physics::LayerMask mask, const engine::Rigidbody* self,
                             engine::RaycastHit& hit) {
    hits_.clear();
    Physics::SphereCastAll(origin, radius, direction, distance, hits_, mask, QueryTriggerInteraction::Ignore);
    return nearestOther(self, true, hit);
}

bool GroundProbe::raycast(const glm::vec3& origin, const glm::vec3& direction, float distance,
                          engine::physics::LayerMask mask, const engine::Rigidbody* self,
                          engine::RaycastHit& hit) {
    hits_.clear();
    Physics::RaycastAll(origin, direction, distance, hits_, mask, QueryTriggerInteraction::Ignore);
    // Unlike the sweep, a ray keeps hits at distance 0.
    return nearestOther(self, false, hit);
}

bool GroundProbe::nearestOther(const engine::Rigidbody* self, bool skipStartOverlaps,
                               engine::RaycastHit& hit) const {
    const engine::RaycastHit* best = nullptr;
    for (const auto& h : hits_) {
        // A null self filters nothing out.
        if (self && h.rigidbody == self) continue;
        if (skipStartOverlaps && h.distance <= 0.0f) continue;
        // Compares distances itself, so the order of the hits does not matter; on a tie the
        // earlier entry stays.
        if (!best || h.distance < best->distance) best = &h;
    }
    // On a miss the caller's hit is left untouched.
    if (!best) return false;
    hit = *best;
    return true;
}

}  // namespace Halden::Skirmish
