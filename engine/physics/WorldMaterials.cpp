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
    impl_.applyMaterials(solverInfo.m_timeStep);
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void PhysicsWorld::Impl::applyMaterials(float dt) {
    // The velocities already carry this step's gravity: a body at rest on a slope seems to slide by it.
    const float slidingSpeed = kSlidingSpeed + glm::length(settings.gravity) * dt;
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int i = 0; i < manifoldCount; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject& o0 = *m->getBody0();
        const btCollisionObject& o1 = *m->getBody1();
        if (!o0.hasContactResponse() || !o1.hasContactResponse()) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            btManifoldPoint& pt = m->getContactPoint(p);
            const std::uint32_t c0 = colliderAt(o0, pt.m_index0);
            const std::uint32_t c1 = colliderAt(o1, pt.m_index1);
            if (c0 == kNoSlot || c1 == kNoSlot) continue;
            const PhysicsMaterial& a = colliders[c0].material;
            const PhysicsMaterial& b = colliders[c1].material;
            const btVector3 relative =
                surfaceVelocity(o0, pt.getPositionWorldOnA()) - surfaceVelocity(o1, pt.getPositionWorldOnB());
            const btVector3 tangential = relative - pt.m_normalWorldOnB * relative.dot(pt.m_normalWorldOnB);
            const bool sliding = tangential.length2() > slidingSpeed * slidingSpeed;
            const CombineMode frictionMode = governingMode(a.frictionCombine, b.frictionCombine);
            pt.m_combinedFriction = sliding ? combine(a.dynamicFriction, b.dynamicFriction, frictionMode)
                                            : combine(a.staticFriction, b.staticFriction, frictionMode);
            pt.m_combinedRestitution = combine(a.restitution, b.restitution,
                                               governingMode(a.restitutionCombine, b.restitutionCombine));
        }
    }
}

}  // namespace engine::physics
