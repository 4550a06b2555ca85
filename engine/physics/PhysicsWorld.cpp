// PhysicsWorld: construction, stepping and world settings. Bodies, colliders, queries and contacts live
// in WorldBodies.cpp, WorldColliders.cpp, WorldQueries.cpp and WorldContacts.cpp.

#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics {

namespace {

// Bullet filters compound children through these process-wide hooks. Shapes made by a PhysicsWorld carry
// its collision matrix and their layer; any other shape (another library's) is let through.
bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    // The matrix address also tells which world made a shape: children with different matrices are
    // let through unjudged.
    const auto* matrixA = static_cast<const CollisionMatrix*>(a->getUserPointer());
    const auto* matrixB = static_cast<const CollisionMatrix*>(b->getUserPointer());
    if (matrixA == nullptr || matrixA != matrixB) return true;
    return matrixA->collides(a->getUserIndex2(), b->getUserIndex2());
}

// Runs for each world constructed; storing the same two pointers again changes nothing.
void installChildFilters() {
    gCompoundChildShapePairCallback = &childPairAllowed;
    gCompoundCompoundChildShapePairCallback = &childPairAllowed;
}

}  // namespace

PhysicsWorld::Impl::Impl(const WorldSettings& s) : settings(s) {
    if (settings.solverIterations < 1) {
        log::error("PhysicsWorld: solverIterations must be >= 1, got {}; using 10",
                   settings.solverIterations);
        settings.solverIterations = 10;
    }
    // materialProblem returns an empty string rather than null for a usable material, so the first
    // character decides.
    if (const char* problem = materialProblem(settings.defaultMaterial); *problem) {
        log::error("PhysicsWorld: defaultMaterial: {}; using the standard material", problem);
        settings.defaultMaterial = PhysicsMaterial{};
    }
    // Built in dependency order: the stepping world is handed raw pointers to the four objects
    // before it, which must outlive it.
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<detail::ReservingSolver>();
    world = std::make_unique<detail::SteppingWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(),
                                                    configuration.get());
    // Gravity, forces and drag are integrated by integrateVelocities, so Bullet's own stay off.
    world->setGravity(btVector3(0, 0, 0));
    // Bullet now refreshes bounds during a step only for active objects, so moving an inactive one
    // needs an explicit bounds update.
    world->setForceUpdateAllAabbs(false);
    world->getSolverInfo().m_numIterations = settings.solverIterations;
    // The pair cache keeps only the address of pairFilter and asks it when a pair is added, not on
    // later steps.
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    installChildFilters();
}

// Bullet's world holds raw pointers to objects it does not own, so those still registered are
// taken out while both sides exist. The flags skip records that are not in it.
PhysicsWorld::Impl::~Impl() {
    for (detail::ColliderRecord& c : colliders) {
        if (c.objectInWorld) world->removeCollisionObject(c.object.get());
    }
    for (detail::BodyRecord& b : bodies) {
        if (b.inWorld) world->removeRigidBody(b.rigid.get());
    }
}

// Resolves an id to its record, or logs under the caller's name `where` and returns null. The
// bounds test comes first and also stops the null id, whose index is 0xFFFFFFFF. Example: once
// slot 4 holds generation 2, the id 4:1 is refused although the slot is alive.
detail::BodyRecord* PhysicsWorld::Impl::body(BodyId id, const char* where) {
    if (id.index < bodies.size() && bodies[id.index].alive && bodies[id.index].generation == id.generation) {
        return &bodies[id.index];
    }
    log::error("PhysicsWorld::{}: body {}:{} does not exist", where, id.index, id.generation);
    return nullptr;
}

const detail::BodyRecord* PhysicsWorld::Impl::body(BodyId id, const char* where) const {
    // Casting const away is sound here because the lookup only reads; the result becomes const
    // again on return.
    return const_cast<Impl*>(this)->body(id, where);
}

detail::ColliderRecord* PhysicsWorld::Impl::collider(ColliderId id, const char* where) {
    if (id.index < colliders.size() && colliders[id.index].alive &&
        colliders[id.index].generation == id.generation) {
        return &colliders[id.index];
    }
    log::error("PhysicsWorld::{}: collider {}:{} does not exist", where, id.index, id.generation);
    return nullptr;
}

const detail::ColliderRecord* PhysicsWorld::Impl::collider(ColliderId id, const char* where) const {
    return const_cast<Impl*>(this)->collider(id, where);
}

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
    // Written as a negation so that NaN is refused too. The early return keeps the last completed
    // step's events and count.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        log::error("PhysicsWorld::step: dt must be positive and finite, got {}", dt);
        return;
    }
    Impl& w = *impl_;
    // Must precede the Bullet step, so that the solver works on velocities that already include
    // gravity, forces and drag.
    w.integrateVelocities(dt);
    // Zero sub-steps selects Bullet's variable step mode: one step of exactly dt. A positive
    // maximum would make it accumulate time and run fixed steps instead.
    w.world->stepSimulation(dt, 0, dt);
    for (std::uint32_t slot = 0; slot < w.bodies.size(); ++slot) {
        const detail::BodyRecord& b = w.bodies[slot];
        // Attached triggers are separate from the body's solid shape and have to be brought to its
        // new pose before events are collected. Static bodies did not move in the step.
        if (b.alive && b.inWorld && b.type != BodyType::Static) w.syncAttachedTriggers(b);
    }
    w.collectEvents();
    w.boundsStale = true;
    ++w.steps;
}

std::uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->settings.gravity;
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        log::error("PhysicsWorld::setGravity: gravity must be finite");
        return;
    }
    // Only the stored setting changes. Bullet's own gravity stays at the zero set in the
    // constructor, otherwise it would be applied twice.
    impl_->settings.gravity = gravity;
}

const CollisionMatrix& PhysicsWorld::collisionMatrix() const {
    return impl_->settings.collisionMatrix;
}

void PhysicsWorld::setCollisionMatrix(const CollisionMatrix& matrix) {
    Impl& w = *impl_;
    // An equal matrix returns early, which spares the full re-add and keeps sleeping bodies
    // asleep.
    if (matrix == w.settings.collisionMatrix) return;
    w.settings.collisionMatrix = matrix;
    // Pairs were filtered when they appeared: re-add everything so each pair is judged again.
    for (std::uint32_t slot = 0; slot < w.bodies.size(); ++slot) {
        // Covers live bodies outside the world as well. This pass finishes before the next begins,
        // so refiltering meets only rebuilt bodies.
        if (w.bodies[slot].alive) w.rebuildBody(slot);
    }
    for (std::uint32_t slot = 0; slot < w.bodies.size(); ++slot) {
        if (w.bodies[slot].alive && w.bodies[slot].inWorld) {
            w.refilterBody(slot);
            // A sleeping body may have lost its support: one resting on a layer it no longer
            // collides with has to wake to fall.
            w.wake(w.bodies[slot]);
        }
    }
    for (std::uint32_t slot = 0; slot < w.colliders.size(); ++slot) {
        if (w.colliders[slot].alive && w.colliders[slot].objectInWorld) {
            // Taking the object out first drops its old pairs; updating it in place would leave
            // them judged by the previous matrix.
            w.removeColliderObject(slot);
            w.updateColliderObject(slot);
        }
    }
}

bool PhysicsWorld::queriesHitTriggers() const {
    return impl_->settings.queriesHitTriggers;
}

void PhysicsWorld::setQueriesHitTriggers(bool hit) {
    impl_->settings.queriesHitTriggers = hit;
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->liveBodies;
}

std::uint64_t PhysicsWorld::staticGeometryVersion() const {
    return impl_->staticGeometryVersion;
}

std::size_t PhysicsWorld::colliderCount() const {
    return impl_->liveColliders;
}

std::span<const CollisionEvent> PhysicsWorld::collisionEvents() const {
    return impl_->collisionEvents;
}

std::span<const ContactPoint> PhysicsWorld::contactPoints() const {
    return impl_->contactPoints;
}

std::span<const ContactPoint> PhysicsWorld::contactPoints(const CollisionEvent& event) const {
    const auto& points = impl_->contactPoints;
    // Checked by subtraction because firstPoint + pointCount could wrap in 32 bits; the first test
    // keeps the subtraction from going below zero. Example: with 10 points, firstPoint 8 and
    // pointCount 3 give 3 > 2, so the result is empty.
    if (event.firstPoint > points.size() || event.pointCount > points.size() - event.firstPoint) return {};
    return std::span<const ContactPoint>(points).subspan(event.firstPoint, event.pointCount);
}

std::span<const TriggerEvent> PhysicsWorld::triggerEvents() const {
    return impl_->triggerEvents;
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    const Impl& w = *impl_;
    Stats s;
    s.manifolds = static_cast<std::size_t>(w.dispatcher->getNumManifolds());
    s.eventManifolds = w.lastEventManifolds;
    s.lastBatchWork = w.lastBatchWork;
    s.sharedBatches = w.pool ? w.pool->sharedRuns() : 0;
    s.helpedChunks = w.pool ? w.pool->helpedChunks() : 0;
    for (const detail::BodyRecord& b : w.bodies) {
        if (b.alive && w.usesCompound(b)) ++s.compoundBodies;
    }
    return s;
}

}  // namespace engine::physics
