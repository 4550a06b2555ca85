// PhysicsWorld: bodies (creation and destruction, motion type, compound rebuild, poses, enabling).
// Velocities, forces, mass and sleeping are in WorldBodyMotion.cpp.

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/detail/Checks.h"
#include "engine/physics/detail/MassProperties.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics {

using detail::angularMask;
using detail::BodyRecord;
using detail::ColliderRecord;
using detail::finite;
using detail::linearMask;
using detail::normalisePose;
using detail::toBt;
using detail::toGlm;

namespace {

// Looks through the attached colliders, not just the compound's children, so a disabled or trigger
// mesh counts too. setBodyType relies on it to refuse making such a body dynamic or kinematic.
bool hasMesh(const PhysicsWorld::Impl& w, const BodyRecord& b) {
    for (ColliderId id : b.colliders) {
        if (w.colliders[id.index].shape.type == ShapeType::TriangleMesh) return true;
    }
    return false;
}

}  // namespace

// ---- Impl helpers -------------------------------------------------------------------------------------

Pose PhysicsWorld::Impl::poseOf(const BodyRecord& b) const {
    // The rigid body's transform is that of the mass frame, pose * frame, so multiplying by the
    // inverse frame gives the body pose back. With the mass centre at (0, 1, 0) in the body and
    // the unrotated body at (5, 0, 0), Bullet holds (5, 1, 0) and this returns (5, 0, 0).
    return detail::toPose(b.rigid->getWorldTransform() * b.frameInverse);
}

// Puts the body at a body-space pose by way of b.frame, so the frame must be up to date before the
// call. `teleport` matters only for kinematic bodies: false lets the move produce a velocity, true
// suppresses it.
void PhysicsWorld::Impl::placeBody(BodyRecord& b, const Pose& pose, bool teleport) {
    const btTransform t = toBt(pose) * b.frame;
    if (b.type == BodyType::Kinematic) {
        // The step turns the move from the interpolation transform to this one into a velocity.
        b.rigid->setWorldTransform(t);
        // With both transforms equal, the step sees no move and derives no velocity from the jump.
        if (teleport) b.rigid->setInterpolationWorldTransform(t);
        b.rigid->updateInertiaTensor();
    } else {
        // Also sets the interpolation transform and refreshes the world inertia tensor, and leaves
        // the velocities alone.
        b.rigid->setCenterOfMassTransform(t);
    }
    // Refreshes the broadphase box now, so queries made before the next step find the body at its
    // new place.
    if (b.inWorld) world->updateSingleAabb(b.rigid.get());
    syncAttachedTriggers(b);
}

// Brings the Bullet body in line with b.type, b.mass, b.inertia and b.constraints, so those must
// be set first. Runs at the end of each rebuild and when the constraints change, and can be
// repeated.
void PhysicsWorld::Impl::applyMotionType(BodyRecord& b) {
    btRigidBody& rb = *b.rigid;
    // setMassProps(0) marks the body static, so the flags are set after it.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    switch (b.type) {
        case BodyType::Static:
            rb.setMassProps(0, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            rb.setCollisionFlags(flags);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            // Forced because setActivationState refuses to leave DISABLE_DEACTIVATION, the state a
            // formerly kinematic body is in.
            rb.forceActivationState(ISLAND_SLEEPING);
            break;
        case BodyType::Kinematic:
            rb.setMassProps(0, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            rb.setCollisionFlags(flags);
            // Bullet derives velocities only for kinematic bodies that are not asleep, so this one
            // must never fall asleep.
            rb.forceActivationState(DISABLE_DEACTIVATION);
            break;
        case BodyType::Dynamic:
            rb.setMassProps(b.mass, toBt(b.inertia));
            rb.setCollisionFlags(flags);
            // These two states may be left over from an earlier static or kinematic type, and a
            // body keeping either would never start to move or never come to rest. Other states
            // stay, so a running sleep countdown goes on.
            if (rb.getActivationState() == DISABLE_DEACTIVATION ||
                rb.getActivationState() == ISLAND_SLEEPING) {
                rb.forceActivationState(ACTIVE_TAG);
            }
            break;
    }
    const bool dynamic = b.type == BodyType::Dynamic;
    // Locked axes get a factor of 0, which keeps contact impulses from moving the body along them.
    // The factors go back to 1 for other types, whose inverse mass is zero anyway.
    rb.setLinearFactor(dynamic ? toBt(linearMask(b.constraints)) : btVector3(1, 1, 1));
    rb.setAngularFactor(dynamic ? toBt(angularMask(b.constraints)) : btVector3(1, 1, 1));
    // setMassProps changes only the local inertia; the world tensor that integrateVelocities reads
    // is derived from it here.
    rb.updateInertiaTensor();
}

// Recomputes all that follows from the colliders: mass frame, inertia, child transforms, filter
// bits and the shape in use, while the body's pose stays put. With `membership` the list of
// children is built anew; without it the same children only get new transforms, so the caller must
// not have changed which colliders are solid.
void PhysicsWorld::Impl::rebuildBody(std::uint32_t slot, bool membership) {
    BodyRecord& b = bodies[slot];
    // Read before b.frame changes: the old rigid transform gives the right pose only with the old
    // frame.
    const Pose pose = poseOf(b);
    const glm::vec3 oldCenter = toGlm(b.rigid->getWorldTransform().getOrigin());

    if (membership) {
        // Removing and adding children bumps the compound's revision, which makes Bullet rebuild the
        // pair algorithms (and manifolds) of this body.
        while (b.compound->getNumChildShapes() > 0) {
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        }
        // Colliders that do not return as children below must not keep an index into the compound.
        for (std::uint32_t c : b.children)
            colliders[c].childIndex = -1;
        b.children.clear();
        // A disabled body ends up with an empty compound, though its colliders stay attached.
        if (b.enabled) {
            for (ColliderId id : b.colliders) {
                const ColliderRecord& c = colliders[id.index];
                // Triggers and disabled colliders add neither shape nor mass nor filter bits to
                // the body.
                if (c.enabled && !c.trigger) b.children.push_back(id.index);
            }
        }
    }

    detail::MassProperties mass;
    if (b.type == BodyType::Dynamic) {
        massScratch.clear();
        for (std::uint32_t c : b.children) {
            const ColliderRecord& cr = colliders[c];
            // The shape's centre may lie off the collider's origin. An unrotated collider at (0,
            // 1, 0) with a shape centre of (0, 0.5, 0) counts at (0, 1.5, 0) in body space.
            massScratch.push_back({cr.localPose.transformPoint(cr.resolved.center), cr.localPose.rotation,
                                   cr.resolved.volume(), cr.resolved.unitInertia()});
        }
        mass = detail::computeMassProperties(massScratch, b.mass, b.explicitCenter);
    } else {
        // Bodies without simulated mass need no mass computation; their frame sits at the explicit
        // centre, or at the body's origin if there is none.
        mass.center = b.explicitCenter.value_or(glm::vec3(0.0f));
    }
    b.frame = btTransform(toBt(mass.rotation), toBt(mass.center));
    b.frameInverse = b.frame.inverse();
    b.inertia = mass.inertia;

    LayerMask layerBits = 0;
    LayerMask collideBits = 0;
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderRecord& c = colliders[b.children[i]];
        const Pose shapePose{c.localPose.transformPoint(c.resolved.center), c.localPose.rotation};
        // Bullet takes the compound's origin as the centre of mass, so children are expressed
        // relative to the mass frame. A shape centred exactly on that frame and aligned with it
        // gets the identity, which chooseSolidShape looks for.
        const btTransform childTransform = b.frameInverse * toBt(shapePose);
        if (membership) {
            b.compound->addChildShape(childTransform, c.bulletShape.get());
        } else {
            // The false puts off the bounds update, which is done once after the loop instead of
            // once per child.
            b.compound->updateChildTransform(static_cast<int>(i), childTransform, false);
        }
        // The index is the same in b.children and in the compound, as both are filled in this
        // order.
        c.childIndex = static_cast<int>(i);
        // The broadphase knows one group and one mask per body, so these are unions over the
        // children: a body with shapes on two layers carries the bits of both and may meet
        // whatever either one meets.
        layerBits |= layerBit(c.layer);
        collideBits |= settings.collisionMatrix.mask(c.layer);
    }
    if (!membership) b.compound->recalculateLocalAabb();

    // The order counts: the mass and flags come first, then the shape built from the new child
    // transforms, and last the placement, which uses the new b.frame to return the body to the
    // pose saved at the top.
    applyMotionType(b);
    setSolidShape(b, chooseSolidShape(b));
    // A kinematic body keeps its interpolation transform, so a movePose made before the rebuild
    // still becomes a velocity in the step.
    placeBody(b, pose, b.type != BodyType::Kinematic);
    if (b.type == BodyType::Dynamic) {
        // Keep the material's motion: the centre of mass moved, so its velocity changes with the spin.
        const glm::vec3 shift = toGlm(b.rigid->getWorldTransform().getOrigin()) - oldCenter;
        // Adds w x shift. With a spin of (0, 0, 2) and a centre moved by (1, 0, 0), the linear
        // velocity grows by (0, 2, 0), which is how fast that point of the body was already
        // moving.
        const glm::vec3 w = toGlm(b.rigid->getAngularVelocity());
        b.rigid->setLinearVelocity(b.rigid->getLinearVelocity() + toBt(glm::cross(w, shift)));
    }

    const bool bitsChanged = layerBits != b.layerBits || collideBits != b.collideBits;
    // Stored before refilterBody, which reads the bits from the record. A body outside the world
    // picks them up later in addBodyToWorld.
    b.layerBits = layerBits;
    b.collideBits = collideBits;
    if (b.inWorld && bitsChanged) refilterBody(slot);
    wake(b);
    // Bodies resting on a dynamic body wake with its island; static geometry must wake them itself.
    if (membership || b.type != BodyType::Dynamic) wakeTouching(slot, detail::kNoSlot);
}

// Picks the shape Bullet collides with: the bare shape when a single child coincides with the mass
// frame, otherwise the compound, also when it is empty. A lone unrotated shape centred at (0, 2,
// 0) needs the compound if the mass centre is the body's origin, but not if the centre is also (0,
// 2, 0).
btCollisionShape* PhysicsWorld::Impl::chooseSolidShape(BodyRecord& b) {
    if (b.children.size() != 1) return b.compound.get();
    // Child transforms come out of float arithmetic: a frame within a micrometre and a microradian of
    // the shape's own counts as the same, and the child is snapped onto it so queries agree.
    constexpr btScalar kTolerance = 1e-6f;
    const btTransform& t = b.compound->getChildTransform(0);
    const btMatrix3x3& r = t.getBasis();
    for (int i = 0; i < 3; ++i) {
        if (btFabs(t.getOrigin()[i]) > kTolerance) return b.compound.get();
        for (int j = 0; j < 3; ++j) {
            if (btFabs(r[i][j] - (i == j ? 1.0f : 0.0f)) > kTolerance) return b.compound.get();
        }
    }
    b.compound->updateChildTransform(0, btTransform::getIdentity());
    return colliders[b.children[0]].bulletShape.get();
}

// Swaps the collision shape, doing nothing when it is already in use. A body in the world goes
// back in with the bits stored in its record; during a rebuild those are still the old ones, and
// refilterBody follows if they changed.
void PhysicsWorld::Impl::setSolidShape(BodyRecord& b, btCollisionShape* shape) {
    btRigidBody& rb = *b.rigid;
    if (rb.getCollisionShape() == shape) return;
    if (!b.inWorld) {
        rb.setCollisionShape(shape);
        return;
    }
    // Bullet's pair algorithms are made for the shapes that meet: the body leaves the broadphase (which
    // frees its pairs) while its shape changes.
    const int state = rb.getActivationState();
    world->removeRigidBody(&rb);
    rb.setCollisionShape(shape);
    world->addRigidBody(&rb, static_cast<int>(b.layerBits), static_cast<int>(b.collideBits));
    // Restores the activation state so that the swap itself neither wakes the body nor puts it to
    // sleep. Static bodies are put to sleep by addRigidBody.
    if (b.type != BodyType::Static) rb.forceActivationState(state);
    world->updateSingleAabb(&rb);
}

// Does nothing for a body that is disabled or already in the world, so callers need not check.
// rebuildBody must have run before, as it fills in the filter bits and the shape.
void PhysicsWorld::Impl::addBodyToWorld(std::uint32_t slot) {
    BodyRecord& b = bodies[slot];
    if (b.inWorld || !b.enabled) return;
    world->addRigidBody(b.rigid.get(), static_cast<int>(b.layerBits), static_cast<int>(b.collideBits));
    b.inWorld = true;
    world->updateSingleAabb(b.rigid.get());
    for (ColliderId id : b.colliders)
        updateColliderObject(id.index);
}

// Counterpart of addBodyToWorld, harmless on a body already outside. The attached colliders' own
// objects leave with it; the records and the attachment remain.
void PhysicsWorld::Impl::removeBodyFromWorld(std::uint32_t slot) {
    BodyRecord& b = bodies[slot];
    if (!b.inWorld) return;
    world->removeRigidBody(b.rigid.get());
    b.inWorld = false;
    for (ColliderId id : b.colliders)
        removeColliderObject(id.index);
}

// Bullet fixes the filter group and mask when a body is added, so new bits take effect only by
// removing and adding it again.
void PhysicsWorld::Impl::refilterBody(std::uint32_t slot) {
    BodyRecord& b = bodies[slot];
    if (!b.inWorld) return;
    const int state = b.rigid->getActivationState();
    world->removeRigidBody(b.rigid.get());
    world->addRigidBody(b.rigid.get(), static_cast<int>(b.layerBits), static_cast<int>(b.collideBits));
    if (b.type != BodyType::Static) b.rigid->forceActivationState(state);
    world->updateSingleAabb(b.rigid.get());
    for (ColliderId id : b.colliders) {
        if (colliders[id.index].objectInWorld) {
            removeColliderObject(id.index);
            updateColliderObject(id.index);
        }
    }
}

// Colliders with a collision object of their own are not moved by the body's compound, so each
// change of the body's transform has to place them again.
void PhysicsWorld::Impl::syncAttachedTriggers(const BodyRecord& b) {
    for (ColliderId id : b.colliders) {
        if (colliders[id.index].objectInWorld) placeColliderObject(id.index);
    }
}

// Also restarts the sleep countdown. Static and kinematic bodies are left alone, as their
// activation state is fixed by applyMotionType.
void PhysicsWorld::Impl::wake(BodyRecord& b) {
    if (b.type == BodyType::Dynamic) b.rigid->activate(true);
}

// Wakes the dynamic bodies on the other side of each recorded solid pair involving the given body
// or collider. Pass kNoSlot for the one that is not meant. Only pairs in previousSolids count, so
// a body that came near since they were recorded is not woken.
void PhysicsWorld::Impl::wakeTouching(std::uint32_t bodySlot, std::uint32_t colliderSlot) {
    auto involved = [&](const ContactSide& s) {
        // The kNoSlot checks switch off the unused half, so it cannot match a side whose own index
        // holds that same value.
        return (bodySlot != detail::kNoSlot && s.body.index == bodySlot) ||
               (colliderSlot != detail::kNoSlot && s.collider.index == colliderSlot);
    };
    auto wakeSide = [&](const ContactSide& s) {
        // A recorded pair may name a body destroyed since, whose slot may have a new owner; the
        // generation tells them apart.
        if (s.body.valid() && s.body.index < bodies.size() && bodies[s.body.index].alive &&
            bodies[s.body.index].generation == s.body.generation) {
            wake(bodies[s.body.index]);
        }
    };
    for (const detail::PairState& p : previousSolids) {
        if (involved(p.a)) wakeSide(p.b);
        if (involved(p.b)) wakeSide(p.a);
    }
}

// ---- Public API ---------------------------------------------------------------------------------------

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
    Impl& w = *impl_;
    Pose pose = desc.pose;
    // All checks come before a slot is taken, so a refused call changes nothing and returns a
    // default id.
    if (!normalisePose(pose)) {
        log::error("PhysicsWorld::createBody: pose must be finite with a non-zero rotation");
        return {};
    }
    // Written as !(mass > 0) so that NaN is refused too. Static and kinematic bodies need a valid
    // mass as well, since it is used once they turn dynamic.
    if (!(desc.mass > 0.0f) || !std::isfinite(desc.mass)) {
        log::error("PhysicsWorld::createBody: mass must be positive and finite, got {}", desc.mass);
        return {};
    }
    if (!detail::nonNegativeFinite(desc.drag) || !detail::nonNegativeFinite(desc.angularDrag)) {
        log::error("PhysicsWorld::createBody: drag and angularDrag must be >= 0 and finite, got {} and {}",
                   desc.drag, desc.angularDrag);
        return {};
    }
    if (!finite(desc.velocity) || !finite(desc.angularVelocity) ||
        (desc.centerOfMass && !finite(*desc.centerOfMass))) {
        log::error("PhysicsWorld::createBody: velocity, angularVelocity and centerOfMass must be finite");
        return {};
    }

    std::uint32_t slot;
    // Reuses the slot freed last before growing the array. The generation is not touched here:
    // destroyBody has raised it, so ids of the former owner no longer match.
    if (!w.freeBodies.empty()) {
        slot = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(w.bodies.size());
        w.bodies.emplace_back();
    }
    BodyRecord& b = w.bodies[slot];
    b.alive = true;
    b.type = desc.type;
    b.mass = desc.mass;
    b.drag = desc.drag;
    b.angularDrag = desc.angularDrag;
    b.useGravity = desc.useGravity;
    b.neverSleeps = desc.neverSleeps;
    b.constraints = desc.constraints;
    b.explicitCenter = desc.centerOfMass;
    b.enabled = true;
    b.handle = desc.userHandle;
    b.frame = b.frameInverse = btTransform::getIdentity();
    b.layerBits = b.collideBits = 0;
    b.compound = std::make_unique<btCompoundShape>();
    // Built with zero mass; applyMotionType sets the real mass through the rebuild below.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.compound.get(), btVector3(0, 0, 0));
    info.m_linearSleepingThreshold = w.settings.sleepLinearVelocity;
    info.m_angularSleepingThreshold = w.settings.sleepAngularVelocity;
    b.rigid = std::make_unique<btRigidBody>(info);
    w.applySleepThresholds(b);
    // Lets code that gets a collision object from Bullet find its record: the second index tells
    // the kind of object, the first its slot.
    b.rigid->setUserIndex(static_cast<int>(slot));
    b.rigid->setUserIndex2(static_cast<int>(detail::ObjectKind::Body));
    // No world gravity and no gyroscopic term: integrateVelocities owns the free motion.
    b.rigid->setFlags(BT_DISABLE_WORLD_GRAVITY);
    b.rigid->setGravity(btVector3(0, 0, 0));
    // rebuildBody reads the pose back from the rigid body, so it has to be in place first, with
    // both frames still at identity.
    b.rigid->setWorldTransform(toBt(pose));
    b.rigid->setInterpolationWorldTransform(toBt(pose));
    w.rebuildBody(slot);
    if (b.type == BodyType::Dynamic) {
        // Set after the rebuild, whose velocity correction would otherwise change them; they apply
        // to the centre of mass.
        b.rigid->setLinearVelocity(toBt(desc.velocity * linearMask(b.constraints)));
        b.rigid->setAngularVelocity(toBt(desc.angularVelocity * angularMask(b.constraints)));
    }
    w.addBodyToWorld(slot);
    ++w.liveBodies;
    return w.bodyId(slot);
}

// Destroys the body but not its colliders, which live on without a body at the place they had in
// the world.
void PhysicsWorld::destroyBody(BodyId id) {
    Impl& w = *impl_;
    BodyRecord* b = w.body(id, "destroyBody");
    if (!b) return;
    const Pose pose = w.poseOf(*b);
    // Wakes the neighbours so that bodies resting on this one start to fall.
    w.wakeTouching(id.index, detail::kNoSlot);
    w.removeBodyFromWorld(id.index);
    while (b->compound->getNumChildShapes() > 0) {
        b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
    }
    b->children.clear();
    // The list is emptied before the colliders are updated, so the body no longer claims them
    // meanwhile.
    const std::vector<ColliderId> attached = std::move(b->colliders);
    b->colliders.clear();
    for (ColliderId c : attached) {
        ColliderRecord& cr = w.colliders[c.index];
        cr.body = detail::kNoSlot;
        cr.childIndex = -1;
        // Turns the pose from body space into world space: with an unrotated body at (10, 0, 0), a
        // collider at (0, 1, 0) ends at (10, 1, 0).
        cr.localPose = pose * cr.localPose;
        w.updateColliderObject(c.index);
    }
    // The rigid body goes first because it points at the compound or at a collider's shape without
    // owning it.
    b->rigid.reset();
    b->compound.reset();
    b->alive = false;
    // Makes every id handed out for this body stale before the slot can be reused.
    ++b->generation;
    w.freeBodies.push_back(id.index);
    --w.liveBodies;
}

// A live slot is not enough, as it may belong to a later body. If slot 3 is destroyed at
// generation 0 and reused, the old id 3:0 fails against generation 1.
bool PhysicsWorld::isAlive(BodyId id) const {
    return id.index < impl_->bodies.size() && impl_->bodies[id.index].alive &&
           impl_->bodies[id.index].generation == id.generation;
}

BodyType PhysicsWorld::bodyType(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "bodyType");
    // An id that does not resolve also gives Static; isAlive tells the two apart.
    return b ? b->type : BodyType::Static;
}

void PhysicsWorld::setBodyType(BodyId id, BodyType type) {
    Impl& w = *impl_;
    BodyRecord* b = w.body(id, "setBodyType");
    if (!b || b->type == type) return;
    if (type != BodyType::Static && hasMesh(w, *b)) {
        log::error("PhysicsWorld::setBodyType: body {}:{} has a triangle mesh collider and must stay static",
                   id.index, id.generation);
        return;
    }
    // Saved now because rebuildBody alters velocities. A kinematic body turned dynamic thus
    // carries on with the velocity it had.
    const glm::vec3 v = toGlm(b->rigid->getLinearVelocity());
    const glm::vec3 av = toGlm(b->rigid->getAngularVelocity());
    const bool wasInWorld = b->inWorld;
    // Bullet sorts bodies into static and moving ones when they are added, so the type may change
    // only while the body is outside.
    w.removeBodyFromWorld(id.index);
    b->type = type;
    w.rebuildBody(id.index);
    if (type == BodyType::Dynamic) {
        b->rigid->setLinearVelocity(toBt(v * linearMask(b->constraints)));
        b->rigid->setAngularVelocity(toBt(av * angularMask(b->constraints)));
    }
    if (wasInWorld) w.addBodyToWorld(id.index);
    w.wake(*b);
}

bool PhysicsWorld::bodyEnabled(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "bodyEnabled");
    return b && b->enabled;
}

void PhysicsWorld::setBodyEnabled(BodyId id, bool enabled) {
    Impl& w = *impl_;
    BodyRecord* b = w.body(id, "setBodyEnabled");
    if (!b || b->enabled == enabled) return;
    // Set before the calls below, as both rebuildBody and addBodyToWorld read it.
    b->enabled = enabled;
    if (!enabled) {
        // Disabling empties the compound, and the rebuild runs after the removal; enabling works
        // the other way round, so the body enters the world with its shape and bits complete.
        w.wakeTouching(id.index, detail::kNoSlot);
        w.removeBodyFromWorld(id.index);
        w.rebuildBody(id.index);
    } else {
        w.rebuildBody(id.index);
        w.addBodyToWorld(id.index);
        w.wake(*b);
    }
}

std::uint64_t PhysicsWorld::bodyUserHandle(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "bodyUserHandle");
    return b ? b->handle : 0;
}

void PhysicsWorld::setBodyUserHandle(BodyId id, std::uint64_t handle) {
    if (BodyRecord* b = impl_->body(id, "setBodyUserHandle")) b->handle = handle;
}

Pose PhysicsWorld::bodyPose(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "bodyPose");
    return b ? impl_->poseOf(*b) : Pose{};
}

// Teleports: a dynamic body keeps its velocity, and a kinematic one gains none from the jump.
void PhysicsWorld::setBodyPose(BodyId id, const Pose& pose) {
    BodyRecord* b = impl_->body(id, "setBodyPose");
    if (!b) return;
    Pose p = pose;
    if (!normalisePose(p)) {
        log::error("PhysicsWorld::setBodyPose: pose must be finite with a non-zero rotation");
        return;
    }
    impl_->placeBody(*b, p, true);
    impl_->wake(*b);
    // An awake dynamic or kinematic body wakes what it touches through Bullet's islands; moved static
    // geometry must wake its neighbours itself.
    if (b->type == BodyType::Static) impl_->wakeTouching(id.index, detail::kNoSlot);
}

// Moves a kinematic body so that it pushes what it meets: 0.1 units within a step of 0.02 s gives
// a velocity of 5. Several calls before one step add up to a single move from the last stepped
// transform. Other types are teleported by setBodyPose.
void PhysicsWorld::movePose(BodyId id, const Pose& pose) {
    BodyRecord* b = impl_->body(id, "movePose");
    if (!b) return;
    if (b->type != BodyType::Kinematic) {
        setBodyPose(id, pose);
        return;
    }
    Pose p = pose;
    if (!normalisePose(p)) {
        log::error("PhysicsWorld::movePose: pose must be finite with a non-zero rotation");
        return;
    }
    impl_->placeBody(*b, p, false);
}

// A view into the record's own list, to be used before anything attaches or detaches colliders or
// destroys the body.
std::span<const ColliderId> PhysicsWorld::bodyColliders(BodyId id) const {
    const BodyRecord* b = impl_->body(id, "bodyColliders");
    return b ? std::span<const ColliderId>(b->colliders) : std::span<const ColliderId>();
}

}  // namespace engine::physics
