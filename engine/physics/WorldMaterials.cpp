// PhysicsWorld: the friction and restitution of each contact, from the materials of its two colliders.
//
// Bullet keeps one friction coefficient per contact point; it is set again before every solve, from the
// static friction while the surfaces do not slide (slower than a few cm/s) and the dynamic friction while
// they do.

#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics {

using detail::kNoSlot;

namespace {

/// Tangential speeds (m/s) below this, plus what gravity added this step, count as not sliding.
constexpr float kSlidingSpeed = 0.05f;

btVector3 surfaceVelocity(const btCollisionObject& o, const btVector3& worldPoint) {
    const btRigidBody* rb = btRigidBody::upcast(&o);
    if (!rb) return btVector3(0, 0, 0);
    return rb->getVelocityInLocalPoint(worldPoint - rb->getCenterOfMassPosition());
}

}  // namespace

void detail::SteppingWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    const int contacts = impl_.applyMaterials(solverInfo.m_timeStep);
    impl_.solver->reserveFor(contacts, getNumCollisionObjects());
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

int PhysicsWorld::Impl::applyMaterials(float dt) {
    // The velocities already carry this step's gravity: a body at rest on a slope seems to slide by it.
    const float slidingSpeed = kSlidingSpeed + glm::length(settings.gravity) * dt;
    const int manifoldCount = dispatcher->getNumManifolds();
    int points = 0;
    for (int i = 0; i < manifoldCount; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        points += count;
        if (count == 0) continue;
        const btCollisionObject& o0 = *m->getBody0();
        const btCollisionObject& o1 = *m->getBody1();
        if (!o0.hasContactResponse() || !o1.hasContactResponse()) continue;
        // Every point of a manifold belongs to the same two colliders.
        const std::uint32_t c0 = colliderAt(o0, m->getContactPoint(0).m_index0);
        const std::uint32_t c1 = colliderAt(o1, m->getContactPoint(0).m_index1);
        if (c0 == kNoSlot || c1 == kNoSlot) continue;
        const PhysicsMaterial& a = colliders[c0].material;
        const PhysicsMaterial& b = colliders[c1].material;
        const CombineMode frictionMode = governingMode(a.frictionCombine, b.frictionCombine);
        const float holding = combine(a.staticFriction, b.staticFriction, frictionMode);
        const float sliding = combine(a.dynamicFriction, b.dynamicFriction, frictionMode);
        const float restitution =
            combine(a.restitution, b.restitution, governingMode(a.restitutionCombine, b.restitutionCombine));
        for (int p = 0; p < count; ++p) {
            btManifoldPoint& pt = m->getContactPoint(p);
            pt.m_combinedRestitution = restitution;
            pt.m_combinedFriction = holding;
            // Only pairs whose two frictions differ need to know whether the surfaces slide.
            if (holding == sliding) continue;
            const btVector3 relative =
                surfaceVelocity(o0, pt.getPositionWorldOnA()) - surfaceVelocity(o1, pt.getPositionWorldOnB());
            const btVector3 tangential = relative - pt.m_normalWorldOnB * relative.dot(pt.m_normalWorldOnB);
            if (tangential.length2() > slidingSpeed * slidingSpeed) pt.m_combinedFriction = sliding;
        }
    }
    return points;
}

}  // namespace engine::physics
