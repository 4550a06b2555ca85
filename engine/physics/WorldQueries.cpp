// PhysicsWorld: ray casts, sphere casts and sphere overlaps. Bullet's broadphase finds the candidate
// objects; each candidate collider is then tested exactly in its own frame (ShapeGeometry).

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/detail/Checks.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::finite;
using detail::Frame;
using detail::toBt;

namespace {

struct QueryScope {
    LayerMask mask;
    bool triggers;
};

// Calls `visit(slot, collider, shapeTransform)` for every collider of a broadphase object that the
// scope admits.
template <class Visit>
void forEachCollider(const PhysicsWorld::Impl& w, const btCollisionObject& object, const QueryScope& scope,
                     Visit&& visit) {
    const auto slot = static_cast<std::uint32_t>(object.getUserIndex());
    if (object.getUserIndex2() == static_cast<int>(detail::ObjectKind::Body)) {
        const BodyRecord& b = w.bodies[slot];
        if ((b.layerBits & scope.mask) == 0) return;
        const btTransform& bodyTransform = b.rigid->getWorldTransform();
        for (std::size_t i = 0; i < b.children.size(); ++i) {
            const ColliderRecord& c = w.colliders[b.children[i]];
            if ((layerBit(c.layer) & scope.mask) == 0) continue;
            visit(b.children[i], c, bodyTransform * b.compound->getChildTransform(static_cast<int>(i)));
        }
        return;
    }
    const ColliderRecord& c = w.colliders[slot];
    if ((layerBit(c.layer) & scope.mask) == 0 || (c.trigger && !scope.triggers)) return;
    visit(slot, c, object.getWorldTransform());
}

template <class Visit>
struct RayCandidates : btBroadphaseRayCallback {
    RayCandidates(const glm::vec3& from, const glm::vec3& dir, float length, Visit& v) : visit(v) {
        // The same setup as Bullet's own ray test: inverse direction, signs and length.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
        (void)from;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        visit(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    Visit& visit;
};

template <class Visit>
struct BoxCandidates : btBroadphaseAabbCallback {
    explicit BoxCandidates(Visit& v) : visit(v) {}
    bool process(const btBroadphaseProxy* proxy) override {
        visit(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    Visit& visit;
};

// Visits the objects whose bounds a ray (fattened by `radius`) crosses.
template <class Visit>
void castCandidates(btBroadphaseInterface& broadphase, const glm::vec3& origin, const glm::vec3& dir,
                    float length, float radius, Visit&& visit) {
    RayCandidates<Visit> candidates(origin, dir, length, visit);
    broadphase.rayTest(toBt(origin), toBt(origin + dir * length), candidates,
                       btVector3(-radius, -radius, -radius), btVector3(radius, radius, radius));
}

RaycastHit makeHit(const PhysicsWorld::Impl& w, std::uint32_t slot, const ColliderRecord& c,
                   const glm::vec3& point, const glm::vec3& normal, float distance) {
    RaycastHit hit;
    hit.collider = w.colliderId(slot);
    if (c.body != detail::kNoSlot) {
        hit.body = w.bodyId(c.body);
        hit.bodyHandle = w.bodies[c.body].handle;
    }
    hit.colliderHandle = c.handle;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    return hit;
}

bool byDistance(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider < b.collider;
}

// Checks a cast's inputs; logs what is wrong under `where`.
bool validCast(const char* where, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               glm::vec3& unit, float& length) {
    const float len = glm::length(direction);
    if (!finite(origin) || !finite(direction) || !(len > 1e-12f)) {
        log::error("PhysicsWorld::{}: origin must be finite and direction finite and non-zero", where);
        return false;
    }
    if (!(maxDistance >= 0.0f)) {
        log::error("PhysicsWorld::{}: maxDistance must be >= 0, got {}", where, maxDistance);
        return false;
    }
    unit = direction / len;
    length = std::fmin(maxDistance, PhysicsWorld::kMaxQueryDistance);
    return true;
}

bool validRadius(const char* where, float radius) {
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        log::error("PhysicsWorld::{}: radius must be positive and finite, got {}", where, radius);
        return false;
    }
    return true;
}

// Runs a ray; `sink(slot, collider, point, normal, t)` receives each collider's entry. `limit` lets a
// nearest-hit sink shorten the remaining tests.
template <class Sink>
void runRay(const PhysicsWorld::Impl& w, const glm::vec3& origin, const glm::vec3& dir, float length,
            const QueryScope& scope, float& limit, Sink&& sink) {
    auto visitObject = [&](const btCollisionObject& object) {
        forEachCollider(
            w, object, scope, [&](std::uint32_t slot, const ColliderRecord& c, const btTransform& t) {
                const Frame f = Frame::of(t);
                geom::CastHit h;
                if (detail::rayShape(c.resolved, f.toLocalPoint(origin), f.toLocalDirection(dir), limit, h)) {
                    sink(slot, c, origin + dir * h.t, f.toWorldDirection(h.normal), h.t);
                }
            });
    };
    castCandidates(*w.broadphase, origin, dir, length, 0.0f, visitObject);
}

template <class Sink>
void runSphereCast(const PhysicsWorld::Impl& w, const glm::vec3& origin, float radius, const glm::vec3& dir,
                   float length, const QueryScope& scope, float& limit, Sink&& sink) {
    auto visitObject = [&](const btCollisionObject& object) {
        forEachCollider(
            w, object, scope, [&](std::uint32_t slot, const ColliderRecord& c, const btTransform& t) {
                const Frame f = Frame::of(t);
                const glm::vec3 o = f.toLocalPoint(origin);
                if (detail::sphereOverlapsShape(c.resolved, *c.bulletShape, o, radius)) {
                    sink(slot, c, f.toWorldPoint(detail::closestPointShape(c.resolved, o)), -dir, 0.0f);
                    return;
                }
                geom::CastHit h;
                glm::vec3 contact;
                if (detail::sphereCastShape(c.resolved, *c.bulletShape, o, f.toLocalDirection(dir), radius,
                                            limit, h, contact)) {
                    sink(slot, c, f.toWorldPoint(contact), f.toWorldDirection(h.normal), h.t);
                }
            });
    };
    castCandidates(*w.broadphase, origin, dir, length, radius, visitObject);
}

}  // namespace

void PhysicsWorld::Impl::refreshBounds() {
    if (!boundsStale) return;
    world->updateAabbs();
    boundsStale = false;
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, const QueryFilter& filter) {
    glm::vec3 dir;
    float length;
    if (!validCast("raycast", ray.origin, ray.direction, ray.maxDistance, dir, length)) return false;
    impl_->refreshBounds();
    const Impl& w = *impl_;
    bool found = false;
    float limit = length;
    runRay(w, ray.origin, dir, length, {filter.mask, w.hitsTriggers(filter)}, limit,
           [&](std::uint32_t slot, const ColliderRecord& c, const glm::vec3& p, const glm::vec3& n, float t) {
               RaycastHit candidate = makeHit(w, slot, c, p, n, t);
               if (!found || byDistance(candidate, hit)) hit = candidate;
               found = true;
               limit = hit.distance;
           });
    return found;
}

std::size_t PhysicsWorld::raycastAll(const Ray& ray, std::vector<RaycastHit>& out,
                                     const QueryFilter& filter) {
    out.clear();
    glm::vec3 dir;
    float length;
    if (!validCast("raycastAll", ray.origin, ray.direction, ray.maxDistance, dir, length)) return 0;
    impl_->refreshBounds();
    const Impl& w = *impl_;
    float limit = length;
    runRay(w, ray.origin, dir, length, {filter.mask, w.hitsTriggers(filter)}, limit,
           [&](std::uint32_t slot, const ColliderRecord& c, const glm::vec3& p, const glm::vec3& n, float t) {
               out.push_back(makeHit(w, slot, c, p, n, t));
           });
    std::sort(out.begin(), out.end(), byDistance);
    return out.size();
}

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
    glm::vec3 dir;
    float length;
    if (!validCast("sphereCast", origin, direction, maxDistance, dir, length)) return false;
    if (!validRadius("sphereCast", radius)) return false;
    impl_->refreshBounds();
    const Impl& w = *impl_;
    bool found = false;
    float limit = length;
    runSphereCast(
        w, origin, radius, dir, length, {filter.mask, w.hitsTriggers(filter)}, limit,
        [&](std::uint32_t slot, const ColliderRecord& c, const glm::vec3& p, const glm::vec3& n, float t) {
            RaycastHit candidate = makeHit(w, slot, c, p, n, t);
            if (!found || byDistance(candidate, hit)) hit = candidate;
            found = true;
            limit = hit.distance;
        });
    return found;
}

std::size_t PhysicsWorld::sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                        float maxDistance, std::vector<RaycastHit>& out,
                                        const QueryFilter& filter) {
    out.clear();
    glm::vec3 dir;
    float length;
    if (!validCast("sphereCastAll", origin, direction, maxDistance, dir, length)) return 0;
    if (!validRadius("sphereCastAll", radius)) return 0;
    impl_->refreshBounds();
    const Impl& w = *impl_;
    float limit = length;
    runSphereCast(w, origin, radius, dir, length, {filter.mask, w.hitsTriggers(filter)}, limit,
                  [&](std::uint32_t slot, const ColliderRecord& c, const glm::vec3& p, const glm::vec3& n,
                      float t) { out.push_back(makeHit(w, slot, c, p, n, t)); });
    std::sort(out.begin(), out.end(), byDistance);
    return out.size();
}

std::size_t PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::vector<OverlapHit>& out,
                                        const QueryFilter& filter) {
    out.clear();
    if (!finite(center)) {
        log::error("PhysicsWorld::overlapSphere: centre must be finite");
        return 0;
    }
    if (!validRadius("overlapSphere", radius)) return 0;
    impl_->refreshBounds();
    const Impl& w = *impl_;
    const QueryScope scope{filter.mask, w.hitsTriggers(filter)};
    auto visitObject = [&](const btCollisionObject& object) {
        forEachCollider(
            w, object, scope, [&](std::uint32_t slot, const ColliderRecord& c, const btTransform& t) {
                const Frame f = Frame::of(t);
                if (!detail::sphereOverlapsShape(c.resolved, *c.bulletShape, f.toLocalPoint(center), radius))
                    return;
                OverlapHit hit;
                hit.collider = w.colliderId(slot);
                if (c.body != detail::kNoSlot) {
                    hit.body = w.bodyId(c.body);
                    hit.bodyHandle = w.bodies[c.body].handle;
                }
                hit.colliderHandle = c.handle;
                out.push_back(hit);
            });
    };
    BoxCandidates<decltype(visitObject)> candidates(visitObject);
    w.broadphase->aabbTest(toBt(center - glm::vec3(radius)), toBt(center + glm::vec3(radius)), candidates);
    std::sort(out.begin(), out.end(),
              [](const OverlapHit& a, const OverlapHit& b) { return a.collider < b.collider; });
    return out.size();
}

}  // namespace engine::physics
