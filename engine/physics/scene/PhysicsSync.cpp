// The physics service's step: node changes into the world, one world step, body poses back to the nodes,
// then the events.

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/physics/scene/detail/SceneLinks.h"

namespace engine {

void PhysicsService::fixedStep(Runtime& runtime, float dt) {
    stepping_ = true;
    const struct SteppingEnds {
        bool& flag;
        ~SteppingEnds() { flag = false; }
    } steppingEnds{stepping_};
    if (!adopted_) {
        adopted_ = true;
        adoptLiveComponents(runtime);
    }
    syncTransforms();
    refreshListeners();
    world_.step(dt);
    writeBackBodies();
    dispatchEvents();
    captureStepPoses();
}

void PhysicsService::syncTransforms() {
    pushBodies();
    pushColliders();
}

void PhysicsService::pushBodies() {
    for (Rigidbody* rb : bodies_) {
        const Node& node = *rb->node();
        const std::uint32_t version = node.poseVersion();
        if (version == rb->syncedVersion_) continue;
        rb->syncedVersion_ = version;
        const physics::Pose pose = physics::links::nodePose(node);
        if (rb->moveRequested_) continue;  // setPosition / MovePosition since the last step wins
        rb->syncedPose_ = pose;
        if (!rb->isKinematic_) {
            world_.setBodyPose(rb->body_, pose);  // game code moved the node: teleport
            rb->stepPoses_.teleported();
        } else {
            world_.movePose(rb->body_, pose);
        }
    }
}

void PhysicsService::pushColliders() {
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        const Node& node = *c->node();
        if (node.layer() != c->syncedLayer_) {
            c->syncedLayer_ = node.layer();
            world_.setColliderLayer(c->collider_, c->syncedLayer_);
        }
        if (node.poseVersion() == c->syncedVersion_) continue;
        if (!physics::links::nearlySameScale(physics::links::colliderScale(node), c->syncedScale_)) {
            rebuildShape(*c);
            if (!c->service_) {  // left the world: another collider now sits at i
                --i;
                continue;
            }
        }
        // Also catches a node moved under another body.
        reattach(*c);
    }
}

void PhysicsService::sortBodiesByDepth() {
    // Parents write their pose before their children, so a child body's own pose is the last word.
    // A stable insertion sort: the list is sorted but for the few bodies added since, and unlike
    // std::stable_sort it needs no buffer (bodies come and go with pooled shots every frame).
    for (std::size_t i = 1; i < bodies_.size(); ++i) {
        Rigidbody* const moving = bodies_[i];
        std::size_t j = i;
        for (; j > 0 && bodies_[j - 1]->depth_ > moving->depth_; --j)
            bodies_[j] = bodies_[j - 1];
        bodies_[j] = moving;
    }
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        bodies_[i]->index_ = static_cast<int>(i);
    bodyOrderDirty_ = false;
}

void PhysicsService::writeBackBodies() {
    if (bodyOrderDirty_) sortBodiesByDepth();
    for (Rigidbody* rb : bodies_) {
        if (rb->isKinematic_ && !rb->moveRequested_) continue;
        Node& node = *rb->node();
        const physics::Pose pose = world_.bodyPose(rb->body_);
        // Written when the body moved, or when a parent body's write just carried the node away.
        if (!physics::links::samePose(pose, rb->syncedPose_) || node.poseVersion() != rb->syncedVersion_) {
            node.setPositionAndRotation(pose.position, pose.rotation);
            rb->syncedPose_ = pose;
        }
    }
    // Only now, once every body has written: what moved the nodes since the push was the world itself.
    for (Rigidbody* rb : bodies_) {
        if (rb->isKinematic_ && !rb->moveRequested_) continue;
        rb->moveRequested_ = false;
        rb->syncedVersion_ = rb->node()->poseVersion();
        for (Collider* c : rb->colliders_)
            c->syncedVersion_ = c->node()->poseVersion();
    }
}

}  // namespace engine
