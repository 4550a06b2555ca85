// Frames between physics steps: each step keeps the world pose of every interpolated body and
// InterpolatedNode; a present shows them between their last two, and the nodes are back at their
// own poses before anything else runs (Runtime::presentAt). The version bookkeeping below keeps the
// world from taking that detour for a move by game code, so the game runs the same either way.

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/InterpolatedNode.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/physics/scene/detail/SceneLinks.h"

namespace engine {
namespace {

int depthOf(const Node& node) {
    int depth = 0;
    for (const Node* n = node.parent(); n; n = n->parent())
        ++depth;
    return depth;
}

void capture(physics::detail::StepPoses& poses, const Node& node) {
    poses.capture(physics::links::nodePose(node), node.poseVersion());
}

/// A node moved by code since the last capture is shown where it is, from scratch.
void forgetIfMoved(physics::detail::StepPoses& poses, const Node& node) {
    if (poses.valid && node.poseVersion() != poses.version) poses.forget();
}

}  // namespace

void PhysicsService::addInterpolatedNode(InterpolatedNode& n) {
    n.service_ = this;
    n.index_ = static_cast<int>(interpolatedNodes_.size());
    n.poses_.forget();
    interpolatedNodes_.push_back(&n);
}

void PhysicsService::removeInterpolatedNode(InterpolatedNode& n) {
    swapRemove(interpolatedNodes_, n.index_);
    n.service_ = nullptr;
}

void PhysicsService::setInterpolationEnabled(bool enabled) {
    if (enabled == interpolationEnabled_) return;
    interpolationEnabled_ = enabled;
    for (Rigidbody* rb : bodies_)
        rb->stepPoses_.forget();
    for (InterpolatedNode* n : interpolatedNodes_)
        n->poses_.forget();
}

void PhysicsService::captureStepPoses() {
    if (!interpolationEnabled_) return;
    for (Rigidbody* rb : bodies_) {
        if (rb->interpolation_ != RigidbodyInterpolation::None) capture(rb->stepPoses_, *rb->node());
    }
    for (InterpolatedNode* n : interpolatedNodes_)
        capture(n->poses_, *n->node());
}

void PhysicsService::beginFrame(Runtime&) {
    // Moves made outside any frame (a loader, a tool, a test) are placements, not motion.
    if (!interpolationEnabled_) return;
    for (Rigidbody* rb : bodies_)
        forgetIfMoved(rb->stepPoses_, *rb->node());
    for (InterpolatedNode* n : interpolatedNodes_)
        forgetIfMoved(n->poses_, *n->node());
}

void PhysicsService::considerForPresent(physics::detail::StepPoses& poses, Node& node, int depth, float t) {
    poses.inSync = false;
    if (!poses.valid) return;
    // Moved by code since the step (in update or afterUpdate): that pose is this frame's already.
    if (node.poseVersion() != poses.version) {
        poses.forget();
        return;
    }
    poses.inSync = true;
    if (physics::links::samePose(poses.previous, poses.current)) return;  // at rest: nothing to show
    placements_.push_back({&node, poses.at(t), depth});
}

void PhysicsService::placeForPresent(Runtime& runtime) {
    placements_.clear();
    if (!interpolationEnabled_) return;
    const float t = runtime.time().fixedStepFraction;
    for (Rigidbody* rb : bodies_) {
        if (rb->interpolation_ == RigidbodyInterpolation::None) continue;
        const float along = rb->interpolation_ == RigidbodyInterpolation::Extrapolate ? 1.0f + t : t;
        considerForPresent(rb->stepPoses_, *rb->node(), rb->depth_, along);
    }
    for (InterpolatedNode* n : interpolatedNodes_)
        considerForPresent(n->poses_, *n->node(), depthOf(*n->node()), t);
    if (placements_.empty()) return;

    // Which nodes the world has seen where they stand now: only those are taken as unmoved after it.
    for (Rigidbody* rb : bodies_)
        rb->syncedBeforePresent_ = rb->node()->poseVersion() == rb->syncedVersion_;
    for (Collider* c : colliders_)
        c->syncedBeforePresent_ = c->node()->poseVersion() == c->syncedVersion_;

    // Parents first, so a child placed at its own world pose is not carried off by its parent's
    // placing. A stable insertion sort: no buffer, and the order is settled from frame to frame.
    for (std::size_t i = 1; i < placements_.size(); ++i) {
        const Placement moving = placements_[i];
        std::size_t j = i;
        for (; j > 0 && placements_[j - 1].depth > moving.depth; --j)
            placements_[j] = placements_[j - 1];
        placements_[j] = moving;
    }
    for (const Placement& p : placements_)
        runtime.presentAt(*p.node, p.pose.position, p.pose.rotation);
    presentPlaced_ = true;
}

void PhysicsService::presentEnded(Runtime&) {
    if (!presentPlaced_) return;
    presentPlaced_ = false;
    resyncAfterPresent();
}

void PhysicsService::resyncAfterPresent() {
    for (Rigidbody* rb : bodies_) {
        const std::uint32_t version = rb->node()->poseVersion();
        if (rb->syncedBeforePresent_) rb->syncedVersion_ = version;
        if (rb->stepPoses_.valid && rb->stepPoses_.inSync) rb->stepPoses_.version = version;
    }
    for (Collider* c : colliders_) {
        if (c->syncedBeforePresent_) c->syncedVersion_ = c->node()->poseVersion();
    }
    for (InterpolatedNode* n : interpolatedNodes_) {
        if (n->poses_.valid && n->poses_.inSync) n->poses_.version = n->node()->poseVersion();
    }
}

}  // namespace engine
