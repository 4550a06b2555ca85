// PhysicsWorld: which objects may interact (broadphase filter) and the collision and trigger events of a
// step, found by comparing this step's touching collider pairs with the last step's.

#include <algorithm>

#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::kNoSlot;
using detail::ManifoldPair;
using detail::PairState;
using detail::toGlm;

namespace {

// What the pair filter needs to know about either kind of Bullet object, so that bodies and lone
// colliders go through the same rules.
struct ObjectInfo {
    std::uint32_t bodySlot;
    bool trigger;
    LayerMask layers;
    LayerMask collides;
};

ObjectInfo infoOf(const PhysicsWorld::Impl& w, const btCollisionObject& o) {
    const auto slot = static_cast<std::uint32_t>(o.getUserIndex());
    if (o.getUserIndex2() == static_cast<int>(detail::ObjectKind::Body)) {
        // A body's own object is never a trigger, because attached triggers have objects of their
        // own. Its masks are stored for the body as a whole.
        const BodyRecord& b = w.bodies[slot];
        return {slot, false, b.layerBits, b.collideBits};
    }
    const ColliderRecord& c = w.colliders[slot];
    // For an attached trigger this names the owning body, which lets the filter recognise the
    // body's own parts.
    return {c.body, c.trigger, layerBit(c.layer), w.settings.collisionMatrix.mask(c.layer)};
}

bool sameKey(const PairState& x, const PairState& y) {
    return x.a.collider == y.a.collider && x.b.collider == y.b.collider;
}

// Orders by collider a, then b. Sorting and comparing steps both rely on sameKey being true
// exactly when neither pair is less than the other.
bool keyLess(const PairState& x, const PairState& y) {
    if (x.a.collider != y.a.collider) return x.a.collider < y.a.collider;
    return x.b.collider < y.b.collider;
}

bool isTriggerPair(const PairState& p) {
    return p.aIsTrigger || p.bIsTrigger;
}

// Solids touch within the contact offset, or when the solver pushed them apart this step: a fast body
// is stopped by a contact found just ahead of it and only reaches the surface by the step's end.
bool solidTouching(const btManifoldPoint& pt) {
    return pt.getDistance() < detail::kContactOffset || pt.getAppliedImpulse() > 0.0f;
}

}  // namespace

bool detail::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    return impl_.objectsMayInteract(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                                    *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

// Applies its rules in order: not the same body, then enough movement, then the layers. A free
// collider counts as static, so two free colliders never interact.
bool PhysicsWorld::Impl::objectsMayInteract(const btCollisionObject& a, const btCollisionObject& b) const {
    const ObjectInfo ia = infoOf(*this, a);
    const ObjectInfo ib = infoOf(*this, b);
    // Colliders of one body never collide or trigger each other.
    if (ia.bodySlot != kNoSlot && ia.bodySlot == ib.bodySlot) return false;
    const BodyType ta = ia.bodySlot == kNoSlot ? BodyType::Static : bodies[ia.bodySlot].type;
    const BodyType tb = ib.bodySlot == kNoSlot ? BodyType::Static : bodies[ib.bodySlot].type;
    if (ia.trigger || ib.trigger) {
        // Triggers need something that moves on one side.
        if (ta == BodyType::Static && tb == BodyType::Static) return false;
    } else if (ta != BodyType::Dynamic && tb != BodyType::Dynamic) {
        // Solids need a dynamic side, since contacts cannot push static or kinematic bodies. Two
        // kinematic bodies thus ignore each other, while a kinematic body and a trigger still pair
        // up.
        return false;
    }
    return (ia.layers & ib.collides) != 0;
}

namespace {

// Copies ids and handles at the time of contact. An Exit event one step later can then still name
// a collider that has been destroyed in between.
ContactSide sideOf(const PhysicsWorld::Impl& w, std::uint32_t slot) {
    const ColliderRecord& c = w.colliders[slot];
    ContactSide s;
    s.collider = w.colliderId(slot);
    s.colliderHandle = c.handle;
    if (c.body != kNoSlot) {
        s.body = w.bodyId(c.body);
        s.bodyHandle = w.bodies[c.body].handle;
    }
    return s;
}

glm::vec3 velocityOf(const PhysicsWorld::Impl& w, const ContactSide& s) {
    if (!s.body.valid() || s.body.index >= w.bodies.size()) return glm::vec3(0.0f);
    const BodyRecord& b = w.bodies[s.body.index];
    // The side may come from the last step, so its body may be gone or its slot reused by another;
    // the generation tells them apart, and such a body counts as not moving.
    if (!b.alive || b.generation != s.body.generation) return glm::vec3(0.0f);
    switch (b.type) {
        case BodyType::Dynamic:
            // Dynamic bodies use the velocity saved in their record, kinematic ones the value
            // Bullet holds now.
            return b.stepVelocity;
        case BodyType::Kinematic:
            return toGlm(b.rigid->getLinearVelocity());
        case BodyType::Static:
            return glm::vec3(0.0f);
    }
    return glm::vec3(0.0f);
}

}  // namespace

// Turns an object and Bullet's part index into a collider slot, or kNoSlot if there is no match. A
// collider's own object ignores the index, which for a mesh would name a triangle.
std::uint32_t PhysicsWorld::Impl::colliderAt(const btCollisionObject& o, int childIndex) const {
    const auto slot = static_cast<std::uint32_t>(o.getUserIndex());
    if (o.getUserIndex2() != static_cast<int>(detail::ObjectKind::Body)) return slot;
    const BodyRecord& b = bodies[slot];
    // Without the compound Bullet reports the shape's own parts (a mesh's triangles): all one collider.
    if (!usesCompound(b)) return b.children.empty() ? kNoSlot : b.children[0];
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= b.children.size()) return kNoSlot;
    return b.children[static_cast<std::size_t>(childIndex)];
}

// Runs in three stages: gather the touching pairs from Bullet's manifolds, sort them and reduce
// them to one entry per pair, then compare with the last step's lists to produce events.
void PhysicsWorld::Impl::collectEvents() {
    manifoldPairs.clear();
    lastEventManifolds = 0;
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject& o0 = *m->getBody0();
        const btCollisionObject& o1 = *m->getBody1();
        // Every point of a manifold belongs to the same two colliders.
        const btManifoldPoint& any = m->getContactPoint(0);
        const std::uint32_t c0 = colliderAt(o0, any.m_index0);
        const std::uint32_t c1 = colliderAt(o1, any.m_index1);
        if (c0 == kNoSlot || c1 == kNoSlot) continue;
        // One interested side is enough. If both are switched off during a contact, the pair drops
        // out of the list and is reported once as Exit.
        if (!colliders[c0].contactEvents && !colliders[c1].contactEvents) continue;
        ++lastEventManifolds;
        const bool trigger = colliders[c0].trigger || colliders[c1].trigger;
        bool touching = false;
        for (int p = 0; p < count && !touching; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Triggers need a real overlap.
            touching = trigger ? pt.getDistance() < 0.0f : solidTouching(pt);
        }
        if (!touching) continue;
        ManifoldPair mp;
        // Puts the lower id first, so a pair has the same key whichever way round Bullet holds it.
        // Without this a swap between steps would look like an Exit and an Enter.
        const bool swapped = colliderId(c1) < colliderId(c0);
        const std::uint32_t ca = swapped ? c1 : c0;
        const std::uint32_t cb = swapped ? c0 : c1;
        mp.pair.a = sideOf(*this, ca);
        mp.pair.b = sideOf(*this, cb);
        mp.pair.aIsTrigger = colliders[ca].trigger;
        mp.pair.bIsTrigger = colliders[cb].trigger;
        mp.manifold = m;
        mp.swapped = swapped;
        // std::sort does not keep equal elements in order, so the manifold number decides among
        // manifolds of one pair.
        mp.order = i;
        manifoldPairs.push_back(mp);
    }
    std::sort(manifoldPairs.begin(), manifoldPairs.end(), [](const ManifoldPair& x, const ManifoldPair& y) {
        if (!sameKey(x.pair, y.pair)) return keyLess(x.pair, y.pair);
        return x.order < y.order;
    });

    touchingSolids.clear();
    touchingTriggers.clear();
    for (const ManifoldPair& mp : manifoldPairs) {
        auto& list = isTriggerPair(mp.pair) ? touchingTriggers : touchingSolids;
        // Equal keys are neighbours after the sort, so comparing with the last entry removes
        // repeats and leaves both lists sorted for the comparison below.
        if (list.empty() || !sameKey(list.back(), mp.pair)) list.push_back(mp.pair);
    }

    collisionEvents.clear();
    contactPoints.clear();
    triggerEvents.clear();

    // Appends the touching points of every manifold of one pair.
    std::size_t cursor = 0;
    auto appendPoints = [&](const PairState& pair, CollisionEvent& event) {
        // The cursor only moves forward, which works because events arrive in rising key order.
        // Pairs without points to report are passed over here.
        while (cursor < manifoldPairs.size() && keyLess(manifoldPairs[cursor].pair, pair))
            ++cursor;
        // Points of all events share one array; each event holds its start and count. The array is
        // cleared by the next call, which ends the validity of these ranges.
        event.firstPoint = static_cast<std::uint32_t>(contactPoints.size());
        for (; cursor < manifoldPairs.size() && sameKey(manifoldPairs[cursor].pair, pair); ++cursor) {
            const ManifoldPair& mp = manifoldPairs[cursor];
            if (isTriggerPair(mp.pair)) continue;
            for (int p = 0; p < mp.manifold->getNumContacts(); ++p) {
                const btManifoldPoint& pt = mp.manifold->getContactPoint(p);
                if (!solidTouching(pt)) continue;
                const glm::vec3 normal = toGlm(pt.m_normalWorldOnB);
                ContactPoint cp;
                cp.point = (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f;
                // Bullet's normal points from body 1 to body 0; ours from b to a.
                cp.normal = mp.swapped ? -normal : normal;
                cp.separation = pt.getDistance();
                cp.impulse = pt.getAppliedImpulse();
                contactPoints.push_back(cp);
            }
        }
        event.pointCount = static_cast<std::uint32_t>(contactPoints.size()) - event.firstPoint;
    };
    auto emitCollision = [&](ContactPhase phase, const PairState& pair) {
        CollisionEvent e;
        e.phase = phase;
        e.a = pair.a;
        e.b = pair.b;
        // Velocity of a as seen from b: 3 against -1 along x gives 4.
        e.relativeVelocity = velocityOf(*this, pair.a) - velocityOf(*this, pair.b);
        if (phase != ContactPhase::Exit) appendPoints(pair, e);
        // An Exit has no points, so its start is set to the current end of the array.
        e.firstPoint =
            phase == ContactPhase::Exit ? static_cast<std::uint32_t>(contactPoints.size()) : e.firstPoint;
        collisionEvents.push_back(e);
    };
    auto emitTrigger = [&](ContactPhase phase, const PairState& pair) {
        triggerEvents.push_back({phase, pair.a, pair.b, pair.aIsTrigger, pair.bIsTrigger});
    };

    // Both lists are sorted by key: walk them together.
    auto diff = [](const std::vector<PairState>& before, const std::vector<PairState>& now, auto&& emit) {
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < before.size() || j < now.size()) {
            if (j == now.size() || (i < before.size() && keyLess(before[i], now[j]))) {
                emit(ContactPhase::Exit, before[i++]);
            } else if (i == before.size() || keyLess(now[j], before[i])) {
                emit(ContactPhase::Enter, now[j++]);
            } else {
                emit(ContactPhase::Stay, now[j]);
                ++i;
                ++j;
            }
        }
    };
    diff(previousSolids, touchingSolids, emitCollision);
    diff(previousTriggers, touchingTriggers, emitTrigger);
    // This step's lists become the reference for the next one. The old ones are cleared on the
    // next call but keep their memory.
    std::swap(previousSolids, touchingSolids);
    std::swap(previousTriggers, touchingTriggers);
}

}  // namespace engine::physics
