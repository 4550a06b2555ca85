/*
 * Forwards each static call to the current PhysicsService, which is looked up anew every time so
 * that no pointer outlives a service. Without one, queries report nothing, output lists are
 * emptied, gravity reads as zero and the setters have no effect.
 */
#include "engine/physics/scene/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/scene/PhysicsService.h"

namespace engine {
namespace {

// Returns the current service or null; callers must check. The flag is shared by all the functions
// here and is never reset, so the error appears once per process, even if a service comes and goes
// later.
PhysicsService* service() {
    PhysicsService* s = PhysicsService::current();
    if (!s) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            log::error(
                "Physics queries need a PhysicsService in the runtime; none exists, so they find nothing");
        }
    }
    return s;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      physics::LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsService* s = service();
    // The null test comes first and short-circuits. With no service `hit` keeps its old contents,
    // so read it only after a true result.
    return s && s->raycast(origin, direction, maxDistance, hit, mask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      physics::LayerMask mask, QueryTriggerInteraction triggers) {
    // Needed only to call the full overload; a caller that passes no hit still pays for finding
    // the nearest one.
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, mask, triggers);
}

std::size_t Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                std::vector<RaycastHit>& out, physics::LayerMask mask,
                                QueryTriggerInteraction triggers) {
    PhysicsService* s = service();
    if (!s) {
        // Emptied here too, so that a caller reusing the vector doesn't take an earlier query's
        // hits for this one's.
        out.clear();
        return 0;
    }
    return s->raycastAll(origin, direction, maxDistance, out, mask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                         RaycastHit& hit, physics::LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsService* s = service();
    return s && s->sphereCast(origin, radius, direction, maxDistance, hit, mask, triggers);
}

std::size_t Physics::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                   float maxDistance, std::vector<RaycastHit>& out, physics::LayerMask mask,
                                   QueryTriggerInteraction triggers) {
    PhysicsService* s = service();
    if (!s) {
        out.clear();
        return 0;
    }
    return s->sphereCastAll(origin, radius, direction, maxDistance, out, mask, triggers);
}

std::size_t Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                   physics::LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsService* s = service();
    if (!s) {
        out.clear();
        // Same contract as the cast lists: the count returned matches the emptied vector.
        return 0;
    }
    return s->overlapSphere(center, radius, out, mask, triggers);
}

glm::vec3 Physics::gravity() {
    PhysicsService* s = service();
    return s ? s->gravity() : glm::vec3(0.0f);
}

void Physics::setGravity(const glm::vec3& gravity) {
    // With no service the value is dropped, not kept for a service created later.
    if (PhysicsService* s = service()) s->setGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsService* s = service()) s->ignoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsService* s = service();
    // False also when there is no service, so it can't tell "these layers collide" from "there is
    // no world".
    return s && s->layerCollisionIgnored(a, b);
}

void Physics::SyncTransforms() {
    if (PhysicsService* s = service()) s->syncTransforms();
}

}  // namespace engine
