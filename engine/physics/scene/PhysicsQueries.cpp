// Ray casts, sphere casts and overlaps for game code, reporting components.

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/physics/scene/detail/SceneLinks.h"

namespace engine {

using physics::links::resolveHandle;

namespace {

// Passes over the colliders on one node or below it.
class SubtreeExclusion final : public physics::QueryExclusion {
public:
    explicit SubtreeExclusion(const Node* root) : root_(root) {}
    // Climbs from the collider's node through its parents until it meets the root, so the root's
    // own colliders are excluded as well. With root Car and a collider on Car/Wheel/Tyre, the walk
    // visits Tyre, Wheel, Car and returns true. A handle that resolves to nothing starts the walk
    // at null and is not excluded. The cost grows with the depth of the node for each candidate
    // tested.
    bool excludes(physics::ColliderId, physics::BodyId, std::uint64_t colliderHandle,
                  std::uint64_t) const override {
        const Collider* c = resolveHandle<Collider>(colliderHandle);
        for (const Node* n = c ? c->node() : nullptr; n; n = n->parent()) {
            if (n == root_) return true;
        }
        return false;
    }

private:
    // Not owned, and compared by address only; it may be null, in which case nothing matches.
    const Node* root_;
};

// The world filter of a set of options; `subtree` must outlive the query.
physics::QueryFilter filterOf(const QueryOptions& o, const SubtreeExclusion& subtree) {
    physics::QueryFilter f{o.mask, o.triggers};
    // A body outside the world is passed over, leaving the filter's default, since only a body in
    // the world is asked for its id here.
    if (o.ignoreBody && o.ignoreBody->inWorld()) f.ignoreBody = o.ignoreBody->bodyId();
    // The filter keeps only this address, hence the lifetime rule above. With no subtree to ignore
    // it stays unset and the query skips the walk up the parents.
    if (o.ignoreSubtree) f.exclusion = &subtree;
    return f;
}

}  // namespace

Node* RaycastHit::node() const {
    // The body wins over the collider: a hit on a child collider of a compound body reports the
    // body's node, not the child's. Use collider->node() for the exact part that was hit.
    if (rigidbody) return rigidbody->node();
    return collider ? collider->node() : nullptr;
}

// Turns a world hit, which carries handles, into one with component pointers. `out` is written
// only once the collider has resolved, so a false return leaves it as it was.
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

// Converts what the world query just left in hits_, so it must run straight after that query,
// before another one reuses the buffer. The order is kept, and the count returned is that of the
// converted hits.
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
    // The world fills a local hit first; the caller's `hit` is touched only on success.
    physics::RaycastHit found;
    if (!world_.raycast({origin, direction, maxDistance}, found, {mask, triggers})) return false;
    return convertHit(found, hit);
}

std::size_t PhysicsService::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       std::vector<RaycastHit>& out, physics::LayerMask mask,
                                       QueryTriggerInteraction triggers) {
    // hits_ is a member so that its memory is reused between calls. The single-hit casts don't use
    // it, but every "All" cast does.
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
        // Several colliders of one body give several entries; they are not merged by body.
        if (Collider* c = resolveHandle<Collider>(h.colliderHandle)) out.push_back(c);
    }
    return out.size();
}

bool PhysicsService::convertOverlap(const physics::OverlapHit& in, OverlapResult& out) const {
    Collider* collider = resolveHandle<Collider>(in.colliderHandle);
    if (!collider) return false;
    out.collider = collider;
    // The collider's own node, unlike RaycastHit::node(), which prefers the body's.
    out.node = collider->node();
    out.rigidbody = resolveHandle<Rigidbody>(in.bodyHandle);
    return true;
}

bool PhysicsService::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             RaycastHit& hit, const QueryOptions& options) {
    // A named local rather than a temporary inside filterOf, because the filter points to it while
    // the world runs the query. It is built even when ignoreSubtree is null, but is then not
    // attached. The other overloads taking QueryOptions follow the same pattern.
    const SubtreeExclusion subtree(options.ignoreSubtree);
    physics::RaycastHit found;
    if (!world_.raycast({origin, direction, maxDistance}, found, filterOf(options, subtree))) return false;
    return convertHit(found, hit);
}

std::size_t PhysicsService::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       std::vector<RaycastHit>& out, const QueryOptions& options) {
    const SubtreeExclusion subtree(options.ignoreSubtree);
    world_.raycastAll({origin, direction, maxDistance}, hits_, filterOf(options, subtree));
    return convertHits(out);
}

bool PhysicsService::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                float maxDistance, RaycastHit& hit, const QueryOptions& options) {
    const SubtreeExclusion subtree(options.ignoreSubtree);
    physics::RaycastHit found;
    if (!world_.sphereCast(origin, radius, direction, maxDistance, found, filterOf(options, subtree))) {
        return false;
    }
    return convertHit(found, hit);
}

std::size_t PhysicsService::sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                          float maxDistance, std::vector<RaycastHit>& out,
                                          const QueryOptions& options) {
    const SubtreeExclusion subtree(options.ignoreSubtree);
    world_.sphereCastAll(origin, radius, direction, maxDistance, hits_, filterOf(options, subtree));
    return convertHits(out);
}

std::size_t PhysicsService::overlapSphere(const glm::vec3& center, float radius,
                                          std::vector<OverlapResult>& out, const QueryOptions& options) {
    const SubtreeExclusion subtree(options.ignoreSubtree);
    world_.overlapSphere(center, radius, overlaps_, filterOf(options, subtree));
    out.clear();
    // One result is reused for all entries; convertOverlap sets its collider, node and body anew
    // each time it succeeds, so nothing carries over from the entry before.
    OverlapResult r;
    for (const physics::OverlapHit& h : overlaps_) {
        if (convertOverlap(h, r)) out.push_back(r);
    }
    return out.size();
}

bool PhysicsService::linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit,
                              const QueryOptions& options) {
    const SubtreeExclusion subtree(options.ignoreSubtree);
    physics::RaycastHit found;
    if (!world_.linecast(from, to, found, filterOf(options, subtree))) return false;
    return convertHit(found, hit);
}

// Casts many rays in one world call and writes the answer for rays[i] to hits[i]. The return value
// is the number of rays that hit, not a length to iterate over: with hits on rays 0 and 2 of three
// it is 2, and hits[1] has a null collider.
std::size_t PhysicsService::raycastBatch(std::span<const physics::Ray> rays, std::span<RaycastHit> hits,
                                         const QueryOptions& options) {
    const SubtreeExclusion subtree(options.ignoreSubtree);
    // The shorter span decides: five rays with three slots cast only the first three, and slots
    // beyond the number of rays keep their old contents.
    const std::size_t n = std::min(rays.size(), hits.size());
    batchHits_.resize(n);
    world_.raycastBatch(rays.first(n), batchHits_, filterOf(options, subtree));
    std::size_t found = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Cleared first, so a miss doesn't leave a result from an earlier batch in the caller's
        // slot.
        hits[i] = RaycastHit{};
        // A miss has no valid collider id, so it is sorted out before its handles are looked up.
        if (batchHits_[i].collider.valid() && convertHit(batchHits_[i], hits[i])) ++found;
    }
    return found;
}

// Puts the overlaps of all spheres into one list; ranges[i] tells which slice of `out` belongs to
// spheres[i]. The caller must supply at least one range per sphere.
std::size_t PhysicsService::overlapSphereBatch(std::span<const physics::SphereQuery> spheres,
                                               std::vector<OverlapResult>& out,
                                               std::span<physics::BatchRange> ranges,
                                               const QueryOptions& options) {
    const SubtreeExclusion subtree(options.ignoreSubtree);
    out.clear();
    world_.overlapSphereBatch(spheres, overlaps_, ranges, filterOf(options, subtree));
    // With too few ranges the results couldn't be assigned to their spheres, so the call ends with
    // `out` empty and returns 0.
    if (ranges.size() < spheres.size()) return 0;
    // Every collider in the world belongs to a live component, so the conversion keeps every entry;
    // the ranges are rebuilt all the same in case one is dropped.
    OverlapResult r;
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        // Copied before the slot is overwritten: on entry the range indexes overlaps_, afterwards
        // it indexes `out`.
        const physics::BatchRange in = ranges[i];
        ranges[i].first = static_cast<std::uint32_t>(out.size());
        for (std::uint32_t k = in.first; k < in.first + in.count; ++k) {
            if (convertOverlap(overlaps_[k], r)) out.push_back(r);
        }
        // The count is what this sphere really added. For counts 2, 0, 3 the ranges become {0, 2},
        // {2, 0}, {2, 3}; if one entry of the first sphere were dropped they would be {0, 1}, {1,
        // 0}, {1, 3}.
        ranges[i].count = static_cast<std::uint32_t>(out.size()) - ranges[i].first;
    }
    return out.size();
}

}  // namespace engine
