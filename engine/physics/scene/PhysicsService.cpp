// The physics service's life cycle and its registry of components in the world.

#include "engine/physics/scene/PhysicsService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/InterpolatedNode.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/physics/scene/detail/SceneLinks.h"

namespace engine {
namespace {

// Live services, newest last (tests nest runtimes; any may end first).
std::vector<PhysicsService*>& liveServices() {
    static std::vector<PhysicsService*> live;
    return live;
}

int depthOf(const Node& node) {
    int depth = 0;
    for (const Node* n = node.parent(); n; n = n->parent())
        ++depth;
    return depth;
}

}  // namespace

PhysicsService::PhysicsService(const physics::WorldSettings& settings) : world_(settings) {
    // The world has reported an invalid default material and uses the standard one instead.
    if (!*physics::materialProblem(settings.defaultMaterial)) defaultMaterial_ = settings.defaultMaterial;
    liveServices().push_back(this);
}

PhysicsService::~PhysicsService() {
    // Components normally leave before the service (scenes are torn down first); any still here must
    // not reach back into a dead world.
    for (Rigidbody* b : bodies_) {
        b->service_ = nullptr;
        b->body_ = {};
        b->index_ = -1;
        b->colliders_.clear();
    }
    for (Collider* c : colliders_) {
        c->service_ = nullptr;
        c->collider_ = {};
        c->index_ = -1;
        c->attached_ = nullptr;
    }
    for (InterpolatedNode* n : interpolatedNodes_) {
        n->service_ = nullptr;
        n->index_ = -1;
    }
    auto& live = liveServices();
    live.erase(std::find(live.begin(), live.end(), this));
}

PhysicsService* PhysicsService::current() {
    Runtime* rt = Runtime::current();
    return rt ? rt->service<PhysicsService>() : nullptr;
}

void PhysicsService::ignoreLayerCollision(int a, int b, bool ignore) {
    physics::CollisionMatrix matrix = world_.collisionMatrix();
    matrix.setCollides(a, b, !ignore);
    if (matrix != world_.collisionMatrix()) world_.setCollisionMatrix(matrix);
}

bool PhysicsService::layerCollisionIgnored(int a, int b) const {
    return !world_.collisionMatrix().collides(a, b);
}

// ---------------------------------------------------------------------------------------------------------
// Bodies

void PhysicsService::addBody(Rigidbody& rb) {
    Node& node = *rb.node();
    physics::BodyDesc desc;
    desc.type = rb.isKinematic_ ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
    desc.pose = physics::links::nodePose(node);
    desc.mass = rb.mass_;
    desc.drag = rb.drag_;
    desc.angularDrag = rb.angularDrag_;
    desc.useGravity = rb.useGravity_;
    desc.neverSleeps = rb.neverSleeps_;
    desc.constraints = rb.constraints_;
    desc.centerOfMass = rb.centerOfMass_;
    desc.velocity = rb.velocity_;
    desc.angularVelocity = rb.angularVelocity_;
    desc.userHandle = physics::links::packHandle(rb.id());
    const physics::BodyId id = world_.createBody(desc);
    if (!id.valid()) {
        log::error("Rigidbody on '{}' was not added to the physics world (see the error above)", node.path());
        return;
    }
    rb.service_ = this;
    rb.body_ = id;
    rb.index_ = static_cast<int>(bodies_.size());
    rb.depth_ = depthOf(node);
    rb.syncedVersion_ = node.poseVersion();
    rb.syncedPose_ = desc.pose;
    rb.moveRequested_ = false;
    rb.stepPoses_.forget();
    bodies_.push_back(&rb);
    bodyOrderDirty_ = true;

    // Colliders below that belong to this body from now on.
    scratchColliders_.clear();
    node.getComponentsInChildren(scratchColliders_);
    for (Collider* c : scratchColliders_) {
        if (c->service_ == this) reattach(*c);
    }
}

void PhysicsService::removeBody(Rigidbody& rb, bool destructing) {
    Node* node = rb.node();
    // A body switched off while its node stays active hands its colliders on; when the whole subtree is
    // going (inactive or destroyed) they are about to leave too, and stay static until then.
    const bool rehome = !destructing && node && node->activeInHierarchy();
    rb.velocity_ = world_.velocity(rb.body_);
    rb.angularVelocity_ = world_.angularVelocity(rb.body_);
    std::vector<Collider*> orphans = std::move(rb.colliders_);
    rb.colliders_.clear();
    for (Collider* c : orphans)
        c->attached_ = nullptr;
    world_.destroyBody(rb.body_);  // its colliders stay as static ones at their world pose
    swapRemove(bodies_, rb.index_);
    bodyOrderDirty_ = true;
    rb.service_ = nullptr;
    rb.body_ = {};
    for (Collider* c : orphans) {
        if (c->service_ != this) continue;
        markListenersStale(*c);  // the body's node no longer listens for it
        if (rehome) {
            reattach(*c);
        } else {
            --c->syncedVersion_;  // node versions only grow: re-placed at the next sync if it stays
        }
    }
}

Rigidbody* PhysicsService::nearestBody(const Node& node) const {
    for (const Node* n = &node; n; n = n->parent()) {
        for (const auto& c : n->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(c.get());
            if (rb && rb->service_ == this) return rb;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Colliders

namespace {

// The collider node's pose in its body's frame, or in the world without a body.
physics::Pose localPoseIn(const Node& node, const Rigidbody* body) {
    if (!body) return physics::links::nodePose(node);
    const Node& bodyNode = *body->node();
    if (&bodyNode == &node) return {};
    return physics::links::nodePose(bodyNode).inverse() * physics::links::nodePose(node);
}

}  // namespace

void PhysicsService::addCollider(Collider& c) {
    Node& node = *c.node();
    physics::ColliderDesc desc;
    const glm::vec3 scale = physics::links::colliderScale(node);
    std::string error;
    if (!c.buildShape(scale, desc.shape, error)) {
        if (!error.empty()) {
            log::error("{} on '{}': {}; it is not added to the physics world", c.typeName(), node.path(),
                       error);
        }
        return;
    }
    Rigidbody* body = nullptr;
    if (!c.staticOnly()) {
        body = nearestBody(node);
    } else if (Rigidbody* ignored = nearestBody(node)) {
        log::warn("{} on '{}' is static geometry; the Rigidbody on '{}' does not move it", c.typeName(),
                  node.path(), ignored->node()->path());
    }
    desc.localPose = localPoseIn(node, body);
    desc.layer = node.layer();
    desc.isTrigger = c.isTrigger_;
    desc.material = c.material_;
    desc.userHandle = physics::links::packHandle(c.id());
    desc.contactEvents = hasListener(node, body);
    const physics::ColliderId id = world_.createCollider(desc, body ? body->body_ : physics::BodyId{});
    if (!id.valid()) {
        log::error("{} on '{}' was not added to the physics world (see the error above)", c.typeName(),
                   node.path());
        return;
    }
    c.service_ = this;
    c.collider_ = id;
    c.index_ = static_cast<int>(colliders_.size());
    c.syncedVersion_ = node.poseVersion();
    c.syncedScale_ = scale;
    c.syncedLayer_ = desc.layer;
    c.syncedLocalPose_ = desc.localPose;
    colliders_.push_back(&c);
    setAttachment(c, body);
}

void PhysicsService::removeCollider(Collider& c) {
    setAttachment(c, nullptr);
    forgetStaleListeners(c);  // after the detach, which lists it again
    world_.destroyCollider(c.collider_);
    swapRemove(colliders_, c.index_);
    c.service_ = nullptr;
    c.collider_ = {};
}

void PhysicsService::setAttachment(Collider& c, Rigidbody* body) {
    if (c.attached_ == body) return;
    if (Rigidbody* old = c.attached_) {
        auto& list = old->colliders_;
        list.erase(std::find(list.begin(), list.end(), &c));
    }
    c.attached_ = body;
    if (body) body->colliders_.push_back(&c);
    // The body's node brings its own listeners (or takes them away).
    if (c.service_ == this) markListenersStale(c);
}

void PhysicsService::reattach(Collider& c) {
    const Node& node = *c.node();
    Rigidbody* body = c.staticOnly() ? nullptr : nearestBody(node);
    const physics::Pose local = localPoseIn(node, body);
    if (body != c.attached_) {
        world_.setColliderBody(c.collider_, body ? body->body_ : physics::BodyId{}, local);
        setAttachment(c, body);
        c.syncedLocalPose_ = local;
    } else if (!physics::links::nearlySamePose(local, c.syncedLocalPose_)) {
        world_.setColliderLocalPose(c.collider_, local);
        c.syncedLocalPose_ = local;
    }
    c.syncedVersion_ = node.poseVersion();
}

void PhysicsService::rebuildShape(Collider& c) {
    const glm::vec3 scale = physics::links::colliderScale(*c.node());
    physics::ColliderShape shape;
    std::string error;
    if (!c.buildShape(scale, shape, error)) {
        if (error.empty()) {
            removeCollider(c);  // no shape any more
        } else {
            log::error("{} on '{}': {}; its shape is unchanged", c.typeName(), c.node()->path(), error);
        }
        return;
    }
    world_.setColliderShape(c.collider_, shape);
    c.syncedScale_ = scale;
}

void PhysicsService::adoptLiveComponents(Runtime& runtime) {
    // Bodies first, so colliders join the right body straight away.
    runtime.forEachSceneNode([this](Node& n) {
        if (!n.activeInHierarchy()) return;
        for (const auto& comp : n.components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && !rb->service_ && rb->isActiveAndEnabled()) addBody(*rb);
        }
    });
    runtime.forEachSceneNode([this](Node& n) {
        if (!n.activeInHierarchy()) return;
        for (const auto& comp : n.components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (c && !c->service_ && c->isActiveAndEnabled()) addCollider(*c);
        }
    });
}

}  // namespace engine
