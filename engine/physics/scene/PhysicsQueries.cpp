// Ray casts, sphere casts and overlaps for game code, reporting components.

#include "engine/core/Node.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/physics/scene/detail/SceneLinks.h"

namespace engine {

using physics::links::resolveHandle;

Node* RaycastHit::node() const {
    if (rigidbody) return rigidbody->node();
    return collider ? collider->node() : nullptr;
}

bool PhysicsService::convertHit(const physics::RaycastHit& in, RaycastHit& out) const {
    // Every collider in the world belongs to a live component; the check only guards the invariant.
    Collider* collider = resolveHandle<Collider>(in.colliderHandle);
    if (!collider) return false;
    out.collider = collider;
    out.rigidbody = resolveHandle<Rigidbody>(in.bodyHandle);
    out.point = in.point;
    out.normal = in.normal;
    out.distance = in.distance;
    return true;
}

std::size_t PhysicsService::convertHits(std::vector<RaycastHit>& out) const {
    out.clear();
    RaycastHit hit;
    for (const physics::RaycastHit& h : hits_) {
        if (convertHit(h, hit)) out.push_back(hit);
    }
    return out.size();
}

bool PhysicsService::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             RaycastHit& hit, physics::LayerMask mask, QueryTriggerInteraction triggers) {
    physics::RaycastHit found;
    if (!world_.raycast({origin, direction, maxDistance}, found, {mask, triggers})) return false;
    return convertHit(found, hit);
}

std::size_t PhysicsService::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       std::vector<RaycastHit>& out, physics::LayerMask mask,
                                       QueryTriggerInteraction triggers) {
    world_.raycastAll({origin, direction, maxDistance}, hits_, {mask, triggers});
    return convertHits(out);
}

bool PhysicsService::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                float maxDistance, RaycastHit& hit, physics::LayerMask mask,
                                QueryTriggerInteraction triggers) {
    physics::RaycastHit found;
    if (!world_.sphereCast(origin, radius, direction, maxDistance, found, {mask, triggers})) return false;
    return convertHit(found, hit);
}

std::size_t PhysicsService::sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                          float maxDistance, std::vector<RaycastHit>& out,
                                          physics::LayerMask mask, QueryTriggerInteraction triggers) {
    world_.sphereCastAll(origin, radius, direction, maxDistance, hits_, {mask, triggers});
    return convertHits(out);
}

std::size_t PhysicsService::overlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                          physics::LayerMask mask, QueryTriggerInteraction triggers) {
    world_.overlapSphere(center, radius, overlaps_, {mask, triggers});
    out.clear();
    for (const physics::OverlapHit& h : overlaps_) {
        if (Collider* c = resolveHandle<Collider>(h.colliderHandle)) out.push_back(c);
    }
    return out.size();
}

}  // namespace engine
