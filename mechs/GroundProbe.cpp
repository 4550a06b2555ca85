/*
 * Answers the motor's two ground queries through the current physics service. Both take their
 * settings from groundOptions, so the sweep and the ray agree on mask, triggers and the skipped
 * body; without a service both report no hit.
 */
#include "mechs/GroundProbe.h"

#include "engine/physics/scene/PhysicsService.h"

namespace Halden::Skirmish {

namespace {

engine::QueryOptions groundOptions(engine::physics::LayerMask mask, const engine::Rigidbody* self) {
    engine::QueryOptions options;
    options.mask = mask;
    options.triggers = engine::QueryTriggerInteraction::Ignore;
    options.ignoreBody = self;
    return options;
}

}  // namespace

bool GroundProbe::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                             float distance, engine::physics::LayerMask mask, const engine::Rigidbody* self,
                             engine::RaycastHit& hit) {
    // Emptied before the service check, so hits_ holds nothing from an earlier sweep even when
    // this one cannot run.
    hits_.clear();
    engine::PhysicsService* physics = engine::PhysicsService::current();
    if (!physics) return false;
    // Every hit, because those the sphere overlaps at its start come first and are passed over.
    physics->sphereCastAll(origin, radius, direction, distance, hits_, groundOptions(mask, self));
    // Takes the first hit with a positive distance: distances of 0, 0 and 1.2 yield the third.
    // When none qualifies, hit is left unwritten.
    for (const engine::RaycastHit& h : hits_) {
        if (h.distance <= 0.0f) continue;
        hit = h;
        return true;
    }
    return false;
}

bool GroundProbe::raycast(const glm::vec3& origin, const glm::vec3& direction, float distance,
                          engine::physics::LayerMask mask, const engine::Rigidbody* self,
                          engine::RaycastHit& hit) {
    engine::PhysicsService* physics = engine::PhysicsService::current();
    return physics && physics->raycast(origin, direction, distance, hit, groundOptions(mask, self));
}

}  // namespace Halden::Skirmish
