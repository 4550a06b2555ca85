// PhysicsWorld: body motion (the per-step velocity update, velocities, mass, drag, gravity, constraints,
// centre of mass, forces and sleeping).

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/detail/Checks.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics {

using detail::angularMask;
using detail::BodyRecord;
using detail::finite;
using detail::linearMask;
using detail::toBt;
using detail::toGlm;

namespace {

// Bullet indexes matrices by row first and glm by column first, hence the swapped indices.
glm::mat3 toGlm(const btMatrix3x3& m) {
    glm::mat3 out;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            out[c][r] = m[r][c];
    }
    return out;
}

}  // namespace

// Applies a step's gravity, pending forces and drag to the velocities of active dynamic bodies,
// before constraints and contacts are solved. Bullet's own gravity is switched off in createBody,
// so nothing is counted twice.
void PhysicsWorld::Impl::integrateVelocities(float dt) {
    const glm::vec3 g = settings.gravity;
    for (BodyRecord& b : bodies) {
        if (!b.alive) continue;
        btRigidBody& rb = *b.rigid;
        // Sleeping bodies gain no gravity, or they would build up speed at rest. Bodies outside
        // the world are skipped too.
        if (b.type == BodyType::Dynamic && b.inWorld && rb.isActive()) {
            const float invMass = 1.0f / b.mass;
            glm::vec3 v = toGlm(rb.getLinearVelocity());
            if (b.useGravity) v += g * dt;
            // Force and impulse are divided by the mass, the other two are not; force and
            // acceleration scale with the step. For mass 2, dt 0.02 and a value of 10 the velocity
            // gains are 0.1 for a force, 0.2 for an acceleration, 5 for an impulse and 10 for a
            // velocity change.
            v += (b.force * invMass + b.acceleration) * dt + b.impulse * invMass + b.velocityChange;
            // Dividing keeps the drag stable for any strength: at drag 100 and dt 0.02 the speed
            // falls to a third, whereas multiplying by 1 - drag * dt would reverse it. The mask
            // comes last, so nothing above can add motion on a locked axis.
            v = v / (1.0f + b.drag * dt) * linearMask(b.constraints);

            glm::vec3 w = toGlm(rb.getAngularVelocity());
            // Torque and force are both in world space, so the world inverse inertia is needed; it
            // depends on the orientation and must be current.
            const glm::mat3 invInertia = toGlm(rb.getInvInertiaTensorWorld());
            w += invInertia * (b.torque * dt + b.angularImpulse) + b.angularAcceleration * dt +
                 b.angularVelocityChange;
            w = w / (1.0f + b.angularDrag * dt) * angularMask(b.constraints);

            rb.setLinearVelocity(toBt(v));
            rb.setAngularVelocity(toBt(w));
        }
        // Recorded for each live body, moving or not: the linear velocity as it stands after this
        // update.
        b.stepVelocity = toGlm(rb.getLinearVelocity());
        // Cleared even where nothing was applied, so input to a disabled body does not pile up. A
        // lasting push has to be added again for every step.
        b.force = b.acceleration = b.impulse = b.velocityChange = glm::vec3(0.0f);
        b.torque = b.angularAcceleration = b.angularImpulse = b.angularVelocityChange = glm::vec3(0.0f);
    }
}

// ---- Public API ---------------------------------------------------------------------------------------

glm::vec3 PhysicsWorld::velocity(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "velocity");
    return b ? toGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

// Takes effect at once, unlike addForce with VelocityChange, which waits for the next velocity
// update. Parts along locked axes are dropped, and non-dynamic bodies ignore the call.
void PhysicsWorld::setVelocity(BodyId id, const glm::vec3& v) {
    BodyRecord* b = impl_->body(id, "setVelocity");
    if (!b) return;
    if (!finite(v)) {
        log::error("PhysicsWorld::setVelocity: velocity must be finite");
        return;
    }
    if (b->type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity(toBt(v * linearMask(b->constraints)));
    impl_->wake(*b);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "angularVelocity");
    return b ? toGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, const glm::vec3& v) {
    BodyRecord* b = impl_->body(id, "setAngularVelocity");
    if (!b) return;
    if (!finite(v)) {
        log::error("PhysicsWorld::setAngularVelocity: angular velocity must be finite");
        return;
    }
    // The finite check above comes first, so bad input is reported for static and kinematic bodies
    // too.
    if (b->type != BodyType::Dynamic) return;
    b->rigid->setAngularVelocity(toBt(v * angularMask(b->constraints)));
    impl_->wake(*b);
}

glm::vec3 PhysicsWorld::pointVelocity(BodyId id, const glm::vec3& worldPoint) const {
    const BodyRecord* b = impl_->body(id, "pointVelocity");
    if (!b) return glm::vec3(0.0f);
    // The spin acts around the centre of mass, not the body's origin. A body moving at (1, 0, 0)
    // and spinning at (0, 3, 0) moves at (7, 0, 0) at a point (0, 0, 2) from its centre.
    const glm::vec3 rel = worldPoint - toGlm(b->rigid->getWorldTransform().getOrigin());
    return toGlm(b->rigid->getLinearVelocity()) + glm::cross(toGlm(b->rigid->getAngularVelocity()), rel);
}

float PhysicsWorld::mass(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "mass");
    // The configured mass, also for static and kinematic bodies, which Bullet itself holds at mass
    // 0.
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    BodyRecord* b = impl_->body(id, "setMass");
    if (!b) return;
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        log::error("PhysicsWorld::setMass: mass must be positive and finite, got {}", mass);
        return;
    }
    if (mass == b->mass) return;
    // Inertia is proportional to mass while the shapes stay the same, so going from 2 to 6 triples
    // it and no rebuild is needed. This must run before b->mass is overwritten.
    b->inertia *= mass / b->mass;
    b->mass = mass;
    // Other types just store the value; it reaches Bullet when setBodyType makes them dynamic.
    if (b->type == BodyType::Dynamic) {
        b->rigid->setMassProps(mass, toBt(b->inertia));
        b->rigid->updateInertiaTensor();
        impl_->wake(*b);
    }
}

float PhysicsWorld::drag(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "drag");
    return b ? b->drag : 0.0f;
}

void PhysicsWorld::setDrag(BodyId id, float drag) {
    BodyRecord* b = impl_->body(id, "setDrag");
    if (!b) return;
    if (!detail::nonNegativeFinite(drag)) {
        log::error("PhysicsWorld::setDrag: drag must be >= 0 and finite, got {}", drag);
        return;
    }
    // integrateVelocities reads this at its next run, so there is nothing to pass on to Bullet. A
    // sleeping body is not woken, since drag cannot set it moving.
    b->drag = drag;
}

float PhysicsWorld::angularDrag(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "angularDrag");
    return b ? b->angularDrag : 0.0f;
}

void PhysicsWorld::setAngularDrag(BodyId id, float angularDrag) {
    BodyRecord* b = impl_->body(id, "setAngularDrag");
    if (!b) return;
    if (!detail::nonNegativeFinite(angularDrag)) {
        log::error("PhysicsWorld::setAngularDrag: angular drag must be >= 0 and finite, got {}", angularDrag);
        return;
    }
    b->angularDrag = angularDrag;
}

bool PhysicsWorld::useGravity(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "useGravity");
    return b && b->useGravity;
}

void PhysicsWorld::setUseGravity(BodyId id, bool use) {
    BodyRecord* b = impl_->body(id, "setUseGravity");
    if (!b || b->useGravity == use) return;
    b->useGravity = use;
    // A sleeping body is not integrated, so without this it would hang in place after gravity is
    // turned on.
    impl_->wake(*b);
}

BodyConstraints PhysicsWorld::constraints(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "constraints");
    return b ? b->constraints : BodyConstraints::None;
}

// The constraints are stored for any type but act only on dynamic bodies; others get them when
// they become dynamic.
void PhysicsWorld::setConstraints(BodyId id, BodyConstraints constraints) {
    BodyRecord* b = impl_->body(id, "setConstraints");
    if (!b) return;
    b->constraints = constraints;
    impl_->applyMotionType(*b);
    if (b->type == BodyType::Dynamic) {
        btRigidBody& rb = *b->rigid;
        // The new factors only stop further impulses. Motion already under way on a newly locked
        // axis is removed here, so velocity() reports it at once.
        rb.setLinearVelocity(toBt(toGlm(rb.getLinearVelocity()) * linearMask(constraints)));
        rb.setAngularVelocity(toBt(toGlm(rb.getAngularVelocity()) * angularMask(constraints)));
    }
    impl_->wake(*b);
}

glm::vec3 PhysicsWorld::centerOfMass(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "centerOfMass");
    // In body space; the world-space counterpart below is the origin of the rigid body's
    // transform, which sits at the centre of mass.
    return b ? toGlm(b->frame.getOrigin()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::worldCenterOfMass(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "worldCenterOfMass");
    return b ? toGlm(b->rigid->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

void PhysicsWorld::setCenterOfMass(BodyId id, const glm::vec3& localCenter) {
    BodyRecord* b = impl_->body(id, "setCenterOfMass");
    if (!b) return;
    if (!finite(localCenter)) {
        log::error("PhysicsWorld::setCenterOfMass: centre must be finite");
        return;
    }
    // From now on this centre replaces the computed one, also in later rebuilds, until
    // resetCenterOfMass. The rebuild moves the mass frame but not the body's pose.
    b->explicitCenter = localCenter;
    impl_->rebuildBody(id.index);
}

void PhysicsWorld::resetCenterOfMass(BodyId id) {
    BodyRecord* b = impl_->body(id, "resetCenterOfMass");
    if (!b) return;
    // Without an explicit centre, a dynamic body's centre is computed from its solid colliders and
    // any other body's is its origin.
    b->explicitCenter.reset();
    impl_->rebuildBody(id.index);
}

glm::vec3 PhysicsWorld::inertiaTensor(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "inertiaTensor");
    // The diagonal along the axes of the mass frame, which may be rotated against the body's own.
    return b ? b->inertia : glm::vec3(0.0f);
}

// Only collects: the amounts add up per mode until integrateVelocities applies and clears them, so
// velocity() does not change before then.
void PhysicsWorld::addForce(BodyId id, const glm::vec3& force, ForceMode mode) {
    BodyRecord* b = impl_->body(id, "addForce");
    if (!b) return;
    if (!finite(force)) {
        log::error("PhysicsWorld::addForce: force must be finite");
        return;
    }
    if (b->type != BodyType::Dynamic) return;
    switch (mode) {
        case ForceMode::Force:
            b->force += force;
            break;
        case ForceMode::Acceleration:
            b->acceleration += force;
            break;
        case ForceMode::Impulse:
            b->impulse += force;
            break;
        case ForceMode::VelocityChange:
            b->velocityChange += force;
            break;
    }
    // Needed because the velocity update skips sleeping bodies and would then discard the force.
    impl_->wake(*b);
}

void PhysicsWorld::addForceAtPosition(BodyId id, const glm::vec3& force, const glm::vec3& worldPoint,
                                      ForceMode mode) {
    BodyRecord* b = impl_->body(id, "addForceAtPosition");
    if (!b) return;
    if (!finite(worldPoint)) {
        log::error("PhysicsWorld::addForceAtPosition: position must be finite");
        return;
    }
    // The arm runs from the centre of mass. A force of (0, 10, 0) applied (2, 0, 0) away from it
    // adds a torque of (0, 0, 20) besides the force itself; one through the centre adds none.
    const glm::vec3 arm = worldPoint - toGlm(b->rigid->getWorldTransform().getOrigin());
    addForce(id, force, mode);
    addTorque(id, glm::cross(arm, force), mode);
}

// Works like addForce for the spin. Force and Impulse go through the inverse inertia, while
// Acceleration and VelocityChange add to the angular velocity whatever the inertia.
void PhysicsWorld::addTorque(BodyId id, const glm::vec3& torque, ForceMode mode) {
    BodyRecord* b = impl_->body(id, "addTorque");
    if (!b) return;
    if (!finite(torque)) {
        log::error("PhysicsWorld::addTorque: torque must be finite");
        return;
    }
    if (b->type != BodyType::Dynamic) return;
    switch (mode) {
        case ForceMode::Force:
            b->torque += torque;
            break;
        case ForceMode::Acceleration:
            b->angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            b->angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            b->angularVelocityChange += torque;
            break;
    }
    impl_->wake(*b);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "isSleeping");
    // The type check is needed because applyMotionType also keeps static bodies in
    // ISLAND_SLEEPING.
    return b && b->type == BodyType::Dynamic && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::wakeUp(BodyId id) {
    if (BodyRecord* b = impl_->body(id, "wakeUp")) impl_->wake(*b);
}

bool PhysicsWorld::neverSleeps(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "neverSleeps");
    return b && b->neverSleeps;
}

void PhysicsWorld::setNeverSleeps(BodyId id, bool never) {
    BodyRecord* b = impl_->body(id, "setNeverSleeps");
    if (!b) return;
    b->neverSleeps = never;
    impl_->applySleepThresholds(*b);
    // The thresholds only prevent a new countdown; a body already asleep has to be woken.
    if (never) impl_->wake(*b);
}

void PhysicsWorld::Impl::applySleepThresholds(BodyRecord& b) {
    // Thresholds of zero are never undercut, so Bullet never starts the body's sleep countdown.
    if (b.neverSleeps) {
        b.rigid->setSleepingThresholds(0.0f, 0.0f);
    } else {
        // Copies the values into the body, so later changes to the settings reach it only through
        // another call.
        b.rigid->setSleepingThresholds(settings.sleepLinearVelocity, settings.sleepAngularVelocity);
    }
}

// Velocities are zeroed first, or the body would resume its old motion on waking. Forces still
// pending are dropped by the next velocity update unless something wakes the body before it.
void PhysicsWorld::sleep(BodyId id) {
    BodyRecord* b = impl_->body(id, "sleep");
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->rigid->forceActivationState(ISLAND_SLEEPING);
}

}  // namespace engine::physics
