// PhysicsWorld: colliders (creation, attachment, own objects for free and trigger colliders, bounds).

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/physics/detail/Checks.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::kNoSlot;
using detail::toBt;
using detail::toGlm;

namespace {

// Keeps each collider's record, its Bullet shape and its place in the world in step. An enabled
// solid collider on a body is simulated through that body's compound, which rebuildBody remakes,
// while free colliders and triggers on bodies get a collision object of their own through
// updateColliderObject. Setters validate first, then write the record; those that alter shape,
// layer, trigger or enabled state hand over to colliderChanged, which takes the object out,
// remakes what is stale and puts it back. Ids pair a slot with a generation, so a freed slot can
// be reused without reviving old ids.
Pose shapePoseIn(const ColliderRecord& c) {
    return {c.localPose.transformPoint(c.resolved.center), c.localPose.rotation};
}

}  // namespace

// ---- Impl helpers -------------------------------------------------------------------------------------

btTransform PhysicsWorld::Impl::shapeTransform(const ColliderRecord& c) const {
    const btTransform local = toBt(shapePoseIn(c));
    if (c.body == kNoSlot) return local;
    const BodyRecord& b = bodies[c.body];
    // Read right to left: shape to body frame, body frame to the rigid body's own frame, then to
    // world. Bullet's world transform is that of the centre of mass, so without frameInverse the
    // shape would be misplaced wherever the two frames differ.
    return b.rigid->getWorldTransform() * b.frameInverse * local;
}

// A solid collider on a body gets no object here because it takes part through the body's own
// object. A trigger on a body needs one only while that body is in the world.
bool PhysicsWorld::Impl::needsObject(const ColliderRecord& c) const {
    if (!c.alive || !c.enabled) return false;
    if (c.body == kNoSlot) return true;
    return c.trigger && bodies[c.body].inWorld;
}

// Brings the object in line with needsObject and may be called repeatedly. Shape, flags, layer and
// mask are only written on the path that adds the object, so a change to any of them must remove
// it first, as colliderChanged does.
void PhysicsWorld::Impl::updateColliderObject(std::uint32_t slot) {
    ColliderRecord& c = colliders[slot];
    if (!needsObject(c)) {
        removeColliderObject(slot);
        return;
    }
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        // The slot and the kind are how a broadphase hit is traced back to this record;
        // forEachCollider reads both.
        c.object->setUserIndex(static_cast<int>(slot));
        c.object->setUserIndex2(static_cast<int>(detail::ObjectKind::Collider));
    }
    btCollisionObject& o = *c.object;
    if (!c.objectInWorld) {
        o.setCollisionShape(c.bulletShape.get());
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // The transform and shape must be set before the add, since Bullet computes the object's
        // first bounding box from them there.
        o.setWorldTransform(shapeTransform(c));
        world->addCollisionObject(&o, static_cast<int>(layerBit(c.layer)),
                                  static_cast<int>(settings.collisionMatrix.mask(c.layer)));
        // Triggers stay active so their pairs are tested even against sleeping bodies; solid static
        // geometry sleeps so resting bodies cost nothing.
        o.forceActivationState(c.trigger ? ACTIVE_TAG : ISLAND_SLEEPING);
        c.objectInWorld = true;
    }
    // Needed for an object that was already in the world, whose transform may be out of date; for
    // one just added it repeats the placement.
    placeColliderObject(slot);
}

void PhysicsWorld::Impl::removeColliderObject(std::uint32_t slot) {
    ColliderRecord& c = colliders[slot];
    if (!c.objectInWorld) return;
    // Must run while c.body still holds the old owner, so callers remove the object before they
    // detach or attach. A free solid collider that was attached first would leave the version
    // unchanged.
    if (c.body == kNoSlot && !c.trigger) ++staticGeometryVersion;
    world->removeCollisionObject(c.object.get());
    c.objectInWorld = false;
}

void PhysicsWorld::Impl::placeColliderObject(std::uint32_t slot) {
    ColliderRecord& c = colliders[slot];
    if (!c.objectInWorld) return;
    if (c.body == kNoSlot && !c.trigger) ++staticGeometryVersion;
    c.object->setWorldTransform(shapeTransform(c));
    // Bullet's tree keeps its own box per object, so queries and pair finding would still use the
    // old place without this.
    world->updateSingleAabb(c.object.get());
}

void PhysicsWorld::Impl::tagShape(std::uint32_t slot) {
    ColliderRecord& c = colliders[slot];
    // The shape keeps a pointer into settings, so the matrix has to stay at this address for as
    // long as the shape lives. A new shape or a changed layer calls for tagging again.
    c.bulletShape->setUserPointer(&settings.collisionMatrix);
    c.bulletShape->setUserIndex(static_cast<int>(slot));
    c.bulletShape->setUserIndex2(c.layer);
}

// Links both sides but rebuilds nothing; the caller must rebuild the body if the collider belongs
// in its compound.
void PhysicsWorld::Impl::attachCollider(std::uint32_t slot, std::uint32_t bodySlot) {
    colliders[slot].body = bodySlot;
    bodies[bodySlot].colliders.push_back(colliderId(slot));
}

void PhysicsWorld::Impl::detachCollider(std::uint32_t slot) {
    ColliderRecord& c = colliders[slot];
    if (c.body == kNoSlot) return;
    auto& list = bodies[c.body].colliders;
    // The id must be in the list, because erasing end() is undefined. As the id includes the
    // generation, destroyCollider has to detach before it raises that number.
    list.erase(std::find(list.begin(), list.end(), colliderId(slot)));
    c.body = kNoSlot;
    c.childIndex = -1;
}

// Common path after a record's shape, layer, trigger or enabled field has been changed. With
// shapeChanged false the Bullet shape is kept and only retagged.
void PhysicsWorld::Impl::colliderChanged(std::uint32_t slot, bool shapeChanged) {
    ColliderRecord& c = colliders[slot];
    if (c.body == kNoSlot) ++staticGeometryVersion;  // also when it turns into a trigger or back
    // Comes before the removal, since taking an object out of a Bullet world also drops its pairs
    // and their contact manifolds.
    wakeTouching(kNoSlot, slot);
    removeColliderObject(slot);
    // The old shape may still be a compound child: keep it alive until the body is rebuilt.
    std::unique_ptr<btCollisionShape> old;
    if (shapeChanged) {
        old = std::move(c.bulletShape);
        c.resolved = detail::resolveShape(c.shape);
        c.bulletShape = detail::makeBulletShape(c.resolved);
    }
    tagShape(slot);
    // Rebuilt even when the collider is now a trigger or disabled, so that the compound loses a
    // child it should no longer have.
    if (c.body != kNoSlot) rebuildBody(c.body);
    updateColliderObject(slot);
}

bool PhysicsWorld::Impl::hitsTriggers(const QueryFilter& filter) const {
    switch (filter.triggers) {
        case TriggerInteraction::Ignore:
            return false;
        case TriggerInteraction::Collide:
            return true;
        case TriggerInteraction::UseWorldDefault:
            return settings.queriesHitTriggers;
    }
    // Reached only if the field holds a value outside the enumerators; it is then treated as the
    // world default.
    return settings.queriesHitTriggers;
}

// ---- Public API ---------------------------------------------------------------------------------------

ColliderId PhysicsWorld::createCollider(const ColliderDesc& desc, BodyId bodyId) {
    Impl& w = *impl_;
    const std::string problem = detail::validateShape(desc.shape);
    if (!problem.empty()) {
        log::error("PhysicsWorld::createCollider: {}", problem);
        return {};
    }
    if (desc.layer < 0 || desc.layer >= kLayerCount) {
        log::error("PhysicsWorld::createCollider: layer must be in 0..31, got {}", desc.layer);
        return {};
    }
    Pose pose = desc.localPose;
    if (!detail::normalisePose(pose)) {
        log::error("PhysicsWorld::createCollider: local pose must be finite with a non-zero rotation");
        return {};
    }
    const PhysicsMaterial material = desc.material.value_or(w.settings.defaultMaterial);
    if (const char* bad = materialProblem(material); *bad) {
        log::error("PhysicsWorld::createCollider: material: {}", bad);
        return {};
    }
    std::uint32_t bodySlot = kNoSlot;
    // An invalid id means a free collider, whereas a valid-looking id of a body that cannot be
    // found is an error and creates nothing.
    if (bodyId.valid()) {
        const BodyRecord* b = w.body(bodyId, "createCollider");
        if (!b) return {};
        if (desc.shape.type == ShapeType::TriangleMesh && b->type != BodyType::Static) {
            log::error(
                "PhysicsWorld::createCollider: triangle mesh '{}' can only be attached to a static body",
                desc.shape.mesh->name());
            return {};
        }
        bodySlot = bodyId.index;
    }

    std::uint32_t slot;
    if (!w.freeColliders.empty()) {
        // The most recently freed slot is used first. Its generation was raised on destruction, so
        // ids from its former use fail isAlive.
        slot = w.freeColliders.back();
        w.freeColliders.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(w.colliders.size());
        w.colliders.emplace_back();
    }
    // Bound only after the append above, which may move the records.
    ColliderRecord& c = w.colliders[slot];
    c.alive = true;
    c.shape = desc.shape;
    c.resolved = detail::resolveShape(c.shape);
    c.localPose = pose;
    c.layer = desc.layer;
    c.trigger = desc.isTrigger;
    c.enabled = desc.enabled;
    c.material = material;
    c.handle = desc.userHandle;
    c.contactEvents = desc.contactEvents;
    c.body = kNoSlot;
    c.childIndex = -1;
    c.bulletShape = detail::makeBulletShape(c.resolved);
    w.tagShape(slot);
    if (bodySlot != kNoSlot) {
        w.attachCollider(slot, bodySlot);
        // Triggers and disabled colliders are not in the compound, so attaching one spares the
        // rebuild.
        if (c.enabled && !c.trigger) w.rebuildBody(bodySlot);
    }
    // Runs after the owner, trigger and enabled fields are set, because needsObject decides from
    // them.
    w.updateColliderObject(slot);
    ++w.liveColliders;
    return w.colliderId(slot);
}

// Takes the collider out of everything that refers to it before freeing anything: first the world,
// then the body's compound, then the object, the shape and last the mesh the shape may use.
void PhysicsWorld::destroyCollider(ColliderId id) {
    Impl& w = *impl_;
    ColliderRecord* c = w.collider(id, "destroyCollider");
    if (!c) return;
    w.wakeTouching(kNoSlot, id.index);
    w.removeColliderObject(id.index);
    if (c->body != kNoSlot) {
        const std::uint32_t bodySlot = c->body;
        w.detachCollider(id.index);
        w.rebuildBody(bodySlot);
    }
    c->object.reset();
    c->bulletShape.reset();
    c->shape.mesh.reset();
    c->resolved.mesh = nullptr;
    c->alive = false;
    // Makes every outstanding id of this slot stale at once, before the slot is offered for reuse.
    ++c->generation;
    w.freeColliders.push_back(id.index);
    --w.liveColliders;
}

bool PhysicsWorld::isAlive(ColliderId id) const {
    return id.index < impl_->colliders.size() && impl_->colliders[id.index].alive &&
           impl_->colliders[id.index].generation == id.generation;
}

// Returns an invalid id both for a free collider and for an id that is not found.
BodyId PhysicsWorld::colliderBody(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id, "colliderBody");
    return (c && c->body != kNoSlot) ? impl_->bodyId(c->body) : BodyId{};
}

// Moves a collider to another body, or frees it when bodyId is invalid; localPose is then its
// world pose. All checks precede the first change, so a refused call keeps the old attachment.
void PhysicsWorld::setColliderBody(ColliderId id, BodyId bodyId, const Pose& localPose) {
    Impl& w = *impl_;
    ColliderRecord* c = w.collider(id, "setColliderBody");
    if (!c) return;
    Pose pose = localPose;
    if (!detail::normalisePose(pose)) {
        log::error("PhysicsWorld::setColliderBody: local pose must be finite with a non-zero rotation");
        return;
    }
    std::uint32_t newSlot = kNoSlot;
    if (bodyId.valid()) {
        const BodyRecord* b = w.body(bodyId, "setColliderBody");
        if (!b) return;
        if (c->shape.type == ShapeType::TriangleMesh && b->type != BodyType::Static) {
            log::error(
                "PhysicsWorld::setColliderBody: triangle mesh '{}' can only be attached to a static body",
                c->shape.mesh->name());
            return;
        }
        newSlot = bodyId.index;
    }
    w.wakeTouching(kNoSlot, id.index);
    w.removeColliderObject(id.index);
    if (c->body != kNoSlot) {
        const std::uint32_t oldSlot = c->body;
        w.detachCollider(id.index);
        // The old body is rebuilt while the collider belongs to no body, so its compound no longer
        // refers to this shape when the new body takes it.
        w.rebuildBody(oldSlot);
    }
    c->localPose = pose;
    if (newSlot != kNoSlot) {
        w.attachCollider(id.index, newSlot);
        w.rebuildBody(newSlot);
    }
    w.updateColliderObject(id.index);
}

Pose PhysicsWorld::colliderLocalPose(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id, "colliderLocalPose");
    return c ? c->localPose : Pose{};
}

void PhysicsWorld::setColliderLocalPose(ColliderId id, const Pose& localPose) {
    Impl& w = *impl_;
    ColliderRecord* c = w.collider(id, "setColliderLocalPose");
    if (!c) return;
    Pose pose = localPose;
    if (!detail::normalisePose(pose)) {
        log::error("PhysicsWorld::setColliderLocalPose: pose must be finite with a non-zero rotation");
        return;
    }
    c->localPose = pose;
    if (c->body != kNoSlot && c->childIndex >= 0) {
        // Only a child's placement changed, not which colliders the body has, hence membership is
        // false.
        w.rebuildBody(c->body, /*membership=*/false);
    } else {
        if (c->body == kNoSlot) w.wakeTouching(kNoSlot, id.index);
        // Covers free colliders and triggers on bodies; it does nothing for a disabled collider,
        // whose new pose is picked up when it is enabled.
        w.placeColliderObject(id.index);
    }
}

Pose PhysicsWorld::colliderWorldPose(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id, "colliderWorldPose");
    if (!c) return {};
    if (c->body == kNoSlot) return c->localPose;
    // This is the collider's frame without the shape's centre offset, so it can differ from the
    // centre of colliderBounds.
    return impl_->poseOf(impl_->bodies[c->body]) * c->localPose;
}

// The reference leads into the live record, so a later setColliderShape shows through it; copy the
// shape to keep the old one.
const ColliderShape& PhysicsWorld::colliderShape(ColliderId id) const {
    static const ColliderShape kNone;
    const ColliderRecord* c = impl_->collider(id, "colliderShape");
    return c ? c->shape : kNone;
}

void PhysicsWorld::setColliderShape(ColliderId id, const ColliderShape& shape) {
    Impl& w = *impl_;
    ColliderRecord* c = w.collider(id, "setColliderShape");
    if (!c) return;
    const std::string problem = detail::validateShape(shape);
    if (!problem.empty()) {
        log::error("PhysicsWorld::setColliderShape: {}", problem);
        return;
    }
    if (shape.type == ShapeType::TriangleMesh && c->body != kNoSlot &&
        w.bodies[c->body].type != BodyType::Static) {
        log::error("PhysicsWorld::setColliderShape: triangle mesh '{}' can only be attached to a static body",
                   shape.mesh->name());
        return;
    }
    // The old Bullet shape may wrap the old mesh's tree: keep that mesh until the shape is replaced.
    const std::shared_ptr<const TriangleMesh> oldMesh = c->shape.mesh;
    c->shape = shape;
    w.colliderChanged(id.index, true);
}

int PhysicsWorld::colliderLayer(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id, "colliderLayer");
    return c ? c->layer : 0;
}

void PhysicsWorld::setColliderLayer(ColliderId id, int layer) {
    ColliderRecord* c = impl_->collider(id, "setColliderLayer");
    if (!c) return;
    if (layer < 0 || layer >= kLayerCount) {
        log::error("PhysicsWorld::setColliderLayer: layer must be in 0..31, got {}", layer);
        return;
    }
    if (c->layer == layer) return;
    c->layer = layer;
    // The layer is held in the broadphase filter and in the shape's tag as well, so writing the
    // field alone would not be enough.
    impl_->colliderChanged(id.index, false);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id, "isTrigger");
    return c && c->trigger;
}

void PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
    ColliderRecord* c = impl_->collider(id, "setTrigger");
    // An unchanged value returns early, which avoids waking neighbours and rebuilding the body for
    // nothing.
    if (!c || c->trigger == isTrigger) return;
    c->trigger = isTrigger;
    impl_->colliderChanged(id.index, false);
}

bool PhysicsWorld::colliderEnabled(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id, "colliderEnabled");
    return c && c->enabled;
}

void PhysicsWorld::setColliderEnabled(ColliderId id, bool enabled) {
    ColliderRecord* c = impl_->collider(id, "setColliderEnabled");
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    impl_->colliderChanged(id.index, false);
}

const PhysicsMaterial& PhysicsWorld::colliderMaterial(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id, "colliderMaterial");
    return c ? c->material : impl_->settings.defaultMaterial;
}

void PhysicsWorld::setColliderMaterial(ColliderId id, const PhysicsMaterial& material) {
    ColliderRecord* c = impl_->collider(id, "setColliderMaterial");
    if (!c) return;
    if (const char* problem = materialProblem(material); *problem) {
        log::error("PhysicsWorld::setColliderMaterial: {}", problem);
        return;
    }
    // Nothing needs rebuilding: applyMaterials reads the materials of both colliders again before
    // each solve.
    c->material = material;
}

bool PhysicsWorld::colliderContactEvents(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id, "colliderContactEvents");
    return c && c->contactEvents;
}

void PhysicsWorld::setColliderContactEvents(ColliderId id, bool report) {
    if (ColliderRecord* c = impl_->collider(id, "setColliderContactEvents")) c->contactEvents = report;
}

std::uint64_t PhysicsWorld::colliderUserHandle(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id, "colliderUserHandle");
    return c ? c->handle : 0;
}

void PhysicsWorld::setColliderUserHandle(ColliderId id, std::uint64_t handle) {
    if (ColliderRecord* c = impl_->collider(id, "setColliderUserHandle")) c->handle = handle;
}

// Gives -1 for an id that is not found as well as for a collider that is not a compound child.
int PhysicsWorld::colliderChildIndex(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id, "colliderChildIndex");
    return c ? c->childIndex : -1;
}

Aabb PhysicsWorld::colliderBounds(ColliderId id) const {
    const ColliderRecord* c = impl_->collider(id, "colliderBounds");
    if (!c) return {};
    const detail::Frame f = detail::Frame::of(impl_->shapeTransform(*c));
    const Aabb local = detail::localBounds(c->resolved);
    const glm::vec3 center = f.toWorldPoint(local.center());
    glm::mat3 absBasis;
    for (int col = 0; col < 3; ++col)
        absBasis[col] = glm::abs(f.basis[col]);
    // Taking absolute values of the rotation gives the tightest world box around the rotated local
    // box. With half extents (1, 2, 3) turned 90 degrees about z, the x and y columns swap axes
    // and the result is (2, 1, 3).
    const glm::vec3 ext = absBasis * local.extents();
    return {center - ext, center + ext};
}

// Solves in the shape's frame and maps the answer back. An id that is not found returns the input
// point, which looks the same as a point that is its own closest point.
glm::vec3 PhysicsWorld::closestPoint(ColliderId id, const glm::vec3& worldPoint) const {
    const ColliderRecord* c = impl_->collider(id, "closestPoint");
    if (!c) return worldPoint;
    const detail::Frame f = detail::Frame::of(impl_->shapeTransform(*c));
    return f.toWorldPoint(detail::closestPointShape(c->resolved, f.toLocalPoint(worldPoint)));
}

}  // namespace engine::physics
