#pragma once
// The runtime's physics: owns the physics world, keeps it in step with the Rigidbody and Collider
// components, and answers the queries of game code.
//
// Each fixed step (after the components' physicsStep hooks):
//  1. node changes reach the world: kinematic bodies move towards their node's pose (pushing what is in
//     the way), dynamic bodies whose node was moved by game code are teleported there, and colliders
//     whose node moved, changed scale or layer, or moved to another body, are updated;
//  2. the world runs one step of the fixed delta time;
//  3. dynamic bodies (and kinematic ones moved with MovePosition / MoveRotation) write their world pose
//     to their node, parents before children;
//  4. the step's events are delivered: first every collision event, then every trigger event, each
//     list in the world's order (sorted by the pair's collider ids, which follow creation order). Each
//     event goes to side a, then side b; a side's hooks run on every enabled component of its
//     collider's node in component order, then, when different, of its body's node. Only pairs with a
//     listener on either side are collected at all: a collider listens while an enabled component whose
//     class overrides a collision or trigger hook sits on its node or its body's node (known from the
//     class's registration; unregistered classes count as listening).
//  5. the world pose of every interpolated body and InterpolatedNode is kept, with the one of the step
//     before.
// No step runs at time scale 0 (the runtime skips fixed steps then).
//
// Between steps: while a frame is presented, interpolated bodies (Rigidbody::interpolation, on by
// default) and InterpolatedNodes are shown at the pose Time::fixedStepFraction of the way from their
// previous step pose to their last one, so they move every frame whatever the display rate. Their own
// poses are back before anything else runs, and the world never hears of the detour, so the game is
// the same with interpolation on or off. A body placed by code (its node moved, or setPosition /
// setRotation anywhere but a physicsStep hook) starts afresh instead of gliding there; a node moved
// between steps is shown where it is.
//
// Inside the hooks anything may be changed, disabled or destroyed: every object is looked up again by
// its handle before each call, and objects that are gone or inactive are skipped. A collider or body
// switched off in a hook leaves the world at once; its Exit events come with the next step. Exit
// events whose collider has been destroyed reach only the side that still exists (onCollisionExit with
// a null `collider`; a trigger hook, which needs a collider, is not called).
//
// Add the service before scenes load (as the app does); components already live when it is added join
// the world at its first step.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Service.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/scene/Collision.h"
#include "engine/physics/scene/RaycastHit.h"
#include "engine/physics/scene/detail/StepPoses.h"

namespace engine {

class Collider;
class Component;
class InterpolatedNode;
class Node;
class Rigidbody;

class PhysicsService final : public Service, public PresentPoser {
public:
    explicit PhysicsService(const physics::WorldSettings& settings = {});
    ~PhysicsService() override;
    PhysicsService(const PhysicsService&) = delete;
    PhysicsService& operator=(const PhysicsService&) = delete;

    /// The most recently constructed service still alive (what the static Physics functions use), or null.
    static PhysicsService* current();

    physics::PhysicsWorld& world() { return world_; }
    /// What new colliders start with (the settings' default material).
    const PhysicsMaterial& defaultMaterial() const { return defaultMaterial_; }
    const physics::PhysicsWorld& world() const { return world_; }

    void beginFrame(Runtime& runtime) override;
    void fixedStep(Runtime& runtime, float dt) override;
    void placeForPresent(Runtime& runtime) override;
    void presentEnded(Runtime& runtime) override;
    void componentEnabled(Runtime& runtime, Component& component) override;
    void componentDisabled(Runtime& runtime, Component& component) override;
    /// Pushes node changes to the world now (step 1 above) so queries see them before the next step.
    /// Kinematic bodies still reach their node's pose during the step.
    void syncTransforms();

    // ---- Queries ------------------------------------------------------------------------------------
    // The world as of the last step plus changes made through component setters (and syncTransforms).
    // Results go into the caller's vectors, cleared first: a reused vector allocates nothing once grown.
    // `mask` selects layers; ray and sphere casts skip layer 2 by default. A zero direction, or a
    // negative or NaN distance or radius, logs an error and finds nothing.

    /// The nearest hit along the ray within `maxDistance`.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 physics::LayerMask mask = physics::kDefaultQueryMask,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseWorldDefault);
    /// One hit per collider (its first), nearest first. Returns the number of hits.
    std::size_t raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::vector<RaycastHit>& out, physics::LayerMask mask = physics::kDefaultQueryMask,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseWorldDefault);
    /// A sphere of `radius` swept from `origin` along `direction`: the nearest hit.
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    RaycastHit& hit, physics::LayerMask mask = physics::kDefaultQueryMask,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseWorldDefault);
    /// Every collider the sweep touches, nearest first; those overlapping the start come first at
    /// distance 0.
    std::size_t sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, std::vector<RaycastHit>& out,
                              physics::LayerMask mask = physics::kDefaultQueryMask,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseWorldDefault);
    /// Every collider whose shape overlaps or touches the sphere (exact shapes, not bounds), in the
    /// order of their world ids. All layers by default.
    std::size_t overlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                              physics::LayerMask mask = physics::kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseWorldDefault);

    // Overloads with QueryOptions: the same queries, passing over a body or a node's subtree as asked.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 const QueryOptions& options);
    std::size_t raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::vector<RaycastHit>& out, const QueryOptions& options);
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    RaycastHit& hit, const QueryOptions& options);
    std::size_t sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, std::vector<RaycastHit>& out, const QueryOptions& options);
    /// Note that QueryOptions' mask skips layer 2 unless set to kAllLayers.
    std::size_t overlapSphere(const glm::vec3& center, float radius, std::vector<OverlapResult>& out,
                              const QueryOptions& options);
    /// The nearest hit on the segment from `from` to `to`; nothing for a zero-length segment.
    bool linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit,
                  const QueryOptions& options = {});

    // Batches: many queries in one call, run across the physics threads and joined before returning.
    /// hits[i] is the nearest hit of rays[i] (null collider: none); returns how many rays hit.
    std::size_t raycastBatch(std::span<const physics::Ray> rays, std::span<RaycastHit> hits,
                             const QueryOptions& options = {});
    /// Sphere i's colliders are out[ranges[i].first, + ranges[i].count), in the order of their world ids.
    std::size_t overlapSphereBatch(std::span<const physics::SphereQuery> spheres,
                                   std::vector<OverlapResult>& out, std::span<physics::BatchRange> ranges,
                                   const QueryOptions& options);

    // ---- Settings -----------------------------------------------------------------------------------

    glm::vec3 gravity() const { return world_.gravity(); }
    void setGravity(const glm::vec3& gravity) { world_.setGravity(gravity); }
    /// Whether layers a and b stop colliding (and raising trigger events) with each other.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool layerCollisionIgnored(int a, int b) const;

    /// Whether frames show bodies and InterpolatedNodes between steps (default on). Either way the
    /// game runs the same: only what is drawn differs.
    bool interpolationEnabled() const { return interpolationEnabled_; }
    void setInterpolationEnabled(bool enabled);

    /// Bodies and colliders of components currently in the world.
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }

private:
    friend class Collider;
    friend class InterpolatedNode;
    friend class Rigidbody;

    // Registry (PhysicsService.cpp).
    void addBody(Rigidbody& body);
    /// `destructing`: the component is being freed (its subtree may be half gone): no re-homing.
    void removeBody(Rigidbody& body, bool destructing);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void rebuildShape(Collider& collider);
    void adoptLiveComponents(Runtime& runtime);
    Rigidbody* nearestBody(const Node& node) const;
    /// Puts the collider on the body it belongs to now, at its node's pose relative to that body.
    void reattach(Collider& collider);
    void setAttachment(Collider& collider, Rigidbody* body);
    /// Removes the item at `index` by moving the last one there.
    template <class T>
    static void swapRemove(std::vector<T*>& list, int& index);

    // Stepping (PhysicsSync.cpp).
    void pushBodies();
    void pushColliders();
    void writeBackBodies();
    void sortBodiesByDepth();

    // Poses between steps (PhysicsInterpolation.cpp).
    void addInterpolatedNode(InterpolatedNode& node);
    void removeInterpolatedNode(InterpolatedNode& node);
    void captureStepPoses();
    /// Looks at one interpolated node for this present: lists it for placing when it is shown
    /// between two step poses.
    void considerForPresent(physics::detail::StepPoses& poses, Node& node, int depth, float t);
    /// Node versions seen by bodies, colliders and step poses move on past the presented detour.
    void resyncAfterPresent();

    // Listeners (PhysicsListeners.cpp).
    /// The component's class overrides a collision or trigger hook (unregistered classes count as such).
    static bool hasContactHooks(const Component& component);
    void noteListenerChange(Component& component);
    static bool hasListener(const Node& colliderNode, const Rigidbody* body);
    void markListenersStale(Collider& collider);
    void forgetStaleListeners(Collider& collider);
    /// Tells the world which colliders report contact events, for the changes since the last step.
    void refreshListeners();

    // Events (PhysicsDispatch.cpp).
    void dispatchEvents();
    void deliverCollision(const physics::CollisionEvent& event, bool sideA);
    void deliverTrigger(const physics::TriggerEvent& event, bool sideA);

    // Queries (PhysicsQueries.cpp).
    bool convertHit(const physics::RaycastHit& in, RaycastHit& out) const;
    bool convertOverlap(const physics::OverlapHit& in, OverlapResult& out) const;
    std::size_t convertHits(std::vector<RaycastHit>& out) const;

    physics::PhysicsWorld world_;
    PhysicsMaterial defaultMaterial_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<InterpolatedNode*> interpolatedNodes_;
    bool bodyOrderDirty_ = false;
    bool adopted_ = false;
    bool interpolationEnabled_ = true;
    /// Inside this service's fixedStep (not the components' physicsStep hooks before it).
    bool stepping_ = false;
    /// This frame's present shows nodes away from their own poses.
    bool presentPlaced_ = false;
    struct Placement {
        Node* node = nullptr;
        physics::Pose pose;
        int depth = 0;
    };
    std::vector<Placement> placements_;
    // Nodes whose listener components changed, and colliders to look at again before the next step.
    std::vector<ObjectId> changedListenerNodes_;
    std::vector<Collider*> staleListeners_;
    // Reused buffers.
    std::vector<Collider*> scratchColliders_;
    std::vector<ContactPoint> contacts_;
    std::vector<physics::RaycastHit> hits_;
    std::vector<physics::OverlapHit> overlaps_;
    std::vector<physics::RaycastHit> batchHits_;
};

template <class T>
void PhysicsService::swapRemove(std::vector<T*>& list, int& index) {
    const auto i = static_cast<std::size_t>(index);
    list[i] = list.back();
    list[i]->index_ = static_cast<int>(i);
    list.pop_back();
    index = -1;
}

}  // namespace engine
