#pragma once
// The physics world: bodies, colliders, queries, and the collision and trigger events of each step, over
// Bullet. Everything is addressed by generation-checked ids and plain data, so a scene component only
// keeps an id and forwards its fields.
//
// Threading: one thread. No call may be made from inside another (there are no callbacks).
//
// Errors: a stale or null id, or a bad value, logs an error naming the function and the problem; the
// call then does nothing and getters return a default value (zero, identity, false, null id).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Aabb.h"
#include "engine/physics/BodyDesc.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/Ids.h"
#include "engine/physics/Pose.h"
#include "engine/physics/QueryTypes.h"
#include "engine/physics/WorldSettings.h"

namespace engine::physics {

/// A Bullet world plus our own bookkeeping.
///
/// Stepping: `step(dt)` runs exactly one Bullet step of dt (no sub-steps, no interpolation). Per step:
///  1. every awake dynamic body's velocity gets gravity, the forces and impulses added since the last step
///     and its drag (formula in BodyDesc.h), with frozen axes zeroed;
///  2. Bullet detects contacts and solves them; kinematic bodies move to their movePose targets and push
///     dynamic bodies with the velocity that motion implies;
///  3. trigger colliders attached to bodies follow them;
///  4. collision and trigger events are collected by comparing this step's touching pairs with the last
///     step's, for the pairs where at least one collider reports contact events (ColliderDesc::
///     contactEvents). Each event array is sorted by (a.collider, b.collider).
/// The same sequence of calls gives bit-identical results on every run.
///
/// Which colliders pair up: never two of one body; solid pairs need a dynamic body on one side; pairs
/// with a trigger need a dynamic or kinematic body on one side; and the collision matrix must let their
/// layers meet. Touching means interpenetrating for trigger pairs; for solid ones closer than 1 cm, or pushed
/// apart by the solver in the step (a fast body stopped just short of the surface).
///
/// Changes between steps (poses, shapes, isTrigger, enabled, layers, destruction) take effect at once for
/// queries and at the next step for the simulation; a pair that stops touching because of such a change
/// gets its Exit event in the next step's events, with the handles recorded while it touched. Stay events
/// continue while the bodies sleep.
class PhysicsWorld {
public:
    /// Rays and casts longer than this (metres) are shortened to it.
    static constexpr float kMaxQueryDistance = 100000.0f;

    explicit PhysicsWorld(const WorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- World ---------------------------------------------------------------------------------------

    /// One simulation step of `dt` seconds (> 0 and finite, else an error and no step).
    void step(float dt);
    /// Number of steps run so far.
    std::uint64_t stepCount() const;

    glm::vec3 gravity() const;
    /// Applies to every body from the next step; sleeping bodies stay asleep.
    void setGravity(const glm::vec3& gravity);
    const CollisionMatrix& collisionMatrix() const;
    /// Re-filters every existing pair; pairs that may no longer collide end with Exit events.
    void setCollisionMatrix(const CollisionMatrix& matrix);
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool hit);

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    /// Changes whenever a free solid collider (static geometry) enters the world, moves, changes shape,
    /// layer or state, or leaves it; callers that cache facts about static geometry compare it.
    std::uint64_t staticGeometryVersion() const;

    // ---- Bodies --------------------------------------------------------------------------------------

    /// Creates a body without colliders (it still moves and falls). Returns the null id after an error
    /// naming the bad field.
    BodyId createBody(const BodyDesc& desc);
    /// Destroys the body. Its colliders stay, as free static colliders at their current world pose.
    void destroyBody(BodyId body);
    bool isAlive(BodyId body) const;

    BodyType bodyType(BodyId body) const;
    /// Changing the type keeps pose and (for dynamic bodies) velocity. A body with a triangle mesh
    /// collider can only be static.
    void setBodyType(BodyId body, BodyType type);
    /// A disabled body and all its colliders leave the simulation and queries until enabled again.
    bool bodyEnabled(BodyId body) const;
    void setBodyEnabled(BodyId body, bool enabled);
    std::uint64_t bodyUserHandle(BodyId body) const;
    void setBodyUserHandle(BodyId body, std::uint64_t handle);

    /// The body's frame in the world (not its centre of mass).
    Pose bodyPose(BodyId body) const;
    /// Teleports the body; velocities are kept, a kinematic body gets no velocity from it. Wakes it.
    void setBodyPose(BodyId body, const Pose& pose);
    /// Kinematic bodies: moves to `pose` during the next step, with the implied velocity, pushing dynamic
    /// bodies in the way. Other bodies: the same as setBodyPose.
    void movePose(BodyId body, const Pose& pose);

    /// Velocity of the centre of mass (m/s). Kinematic bodies: the velocity of their last step's move.
    glm::vec3 velocity(BodyId body) const;
    /// Dynamic bodies only (ignored for the others); frozen axes are zeroed. Wakes the body.
    void setVelocity(BodyId body, const glm::vec3& velocity);
    /// Rad/s in world axes.
    glm::vec3 angularVelocity(BodyId body) const;
    /// Dynamic bodies only (ignored for the others); frozen axes are zeroed. Wakes the body.
    void setAngularVelocity(BodyId body, const glm::vec3& angularVelocity);
    /// Velocity of the body's material at a world point.
    glm::vec3 pointVelocity(BodyId body, const glm::vec3& worldPoint) const;

    float mass(BodyId body) const;
    /// > 0 and finite. The inertia tensor scales with it.
    void setMass(BodyId body, float mass);
    float drag(BodyId body) const;
    /// >= 0 and finite.
    void setDrag(BodyId body, float drag);
    float angularDrag(BodyId body) const;
    void setAngularDrag(BodyId body, float angularDrag);
    bool useGravity(BodyId body) const;
    void setUseGravity(BodyId body, bool use);
    BodyConstraints constraints(BodyId body) const;
    /// Zeroes the newly frozen velocity components. Wakes the body.
    void setConstraints(BodyId body, BodyConstraints constraints);

    /// In the body's frame: the explicit centre if set, else the volume-weighted centre of its solid
    /// colliders (the body's origin without any).
    glm::vec3 centerOfMass(BodyId body) const;
    glm::vec3 worldCenterOfMass(BodyId body) const;
    void setCenterOfMass(BodyId body, const glm::vec3& localCenter);
    /// Back to the automatic centre.
    void resetCenterOfMass(BodyId body);
    /// Principal moments of inertia (kg m^2), computed from the solid colliders' shapes and volumes
    /// about the centre of mass (a 1 m cube of the body's mass without colliders).
    glm::vec3 inertiaTensor(BodyId body) const;

    /// Dynamic bodies only; see ForceMode. Takes effect in the next step and wakes the body.
    void addForce(BodyId body, const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// addForce at the centre of mass plus the torque (worldPoint - centre) x force.
    void addForceAtPosition(BodyId body, const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    /// World axes; see ForceMode.
    void addTorque(BodyId body, const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool isSleeping(BodyId body) const;
    void wakeUp(BodyId body);
    /// Puts a dynamic body to sleep now (velocities zeroed); anything touching it wakes it.
    void sleep(BodyId body);
    /// A body that never sleeps stays simulated however still it is (and keeps awake what it touches);
    /// sleep() still puts it to sleep until something wakes it.
    bool neverSleeps(BodyId body) const;
    void setNeverSleeps(BodyId body, bool never);

    /// Attached colliders in attach order (solid and trigger, enabled or not). Valid until a collider is
    /// attached to or detached from this body.
    std::span<const ColliderId> bodyColliders(BodyId body) const;

    // ---- Colliders -----------------------------------------------------------------------------------

    /// Creates a collider on `body`, or a free static one with the null body id. Returns the null id
    /// after an error naming the bad field.
    ColliderId createCollider(const ColliderDesc& desc, BodyId body = {});
    void destroyCollider(ColliderId collider);
    bool isAlive(ColliderId collider) const;

    /// The body it is attached to, or the null id.
    BodyId colliderBody(ColliderId collider) const;
    /// Moves the collider to `body` (null: free, static) at `localPose` in the new body's frame (in the
    /// world when free).
    void setColliderBody(ColliderId collider, BodyId body, const Pose& localPose);
    /// In the body's frame; in the world for a free collider.
    Pose colliderLocalPose(ColliderId collider) const;
    void setColliderLocalPose(ColliderId collider, const Pose& localPose);
    /// The collider's frame in the world (its shape's centre is `shape.center` in this frame).
    Pose colliderWorldPose(ColliderId collider) const;

    const ColliderShape& colliderShape(ColliderId collider) const;
    void setColliderShape(ColliderId collider, const ColliderShape& shape);
    int colliderLayer(ColliderId collider) const;
    void setColliderLayer(ColliderId collider, int layer);
    bool isTrigger(ColliderId collider) const;
    void setTrigger(ColliderId collider, bool isTrigger);
    bool colliderEnabled(ColliderId collider) const;
    void setColliderEnabled(ColliderId collider, bool enabled);
    /// Friction and restitution, combined with the other collider's at every contact (see CombineMode).
    const PhysicsMaterial& colliderMaterial(ColliderId collider) const;
    /// Takes effect at the next step; an invalid material logs an error and changes nothing.
    void setColliderMaterial(ColliderId collider, const PhysicsMaterial& material);
    /// Whether the collider's pairs produce collision and trigger events. Switched on while it touches
    /// something: an Enter at the next step; switched off: the pair's Exit at the next step.
    bool colliderContactEvents(ColliderId collider) const;
    void setColliderContactEvents(ColliderId collider, bool report);
    std::uint64_t colliderUserHandle(ColliderId collider) const;
    void setColliderUserHandle(ColliderId collider, std::uint64_t handle);
    /// Index of the collider's child in its body's compound shape, or -1 when it has none (trigger,
    /// disabled, free, or its body is disabled).
    int colliderChildIndex(ColliderId collider) const;

    /// World-space bounds of the collider's shape (also when disabled).
    Aabb colliderBounds(ColliderId collider) const;
    /// Closest point of the collider's shape to `worldPoint`; the point itself when inside a box, sphere
    /// or capsule. Meshes: the closest surface point, found by visiting every triangle.
    glm::vec3 closestPoint(ColliderId collider, const glm::vec3& worldPoint) const;

    // ---- Queries -------------------------------------------------------------------------------------
    // Only enabled colliders of enabled bodies take part. A ray starting inside a box, sphere or capsule
    // does not hit it. Results are appended to `out` after clearing it, so a reused vector allocates
    // nothing once it has grown. An invalid query (zero direction, negative or NaN distance or radius)
    // logs an error and finds nothing.

    /// The nearest hit along the ray.
    bool raycast(const Ray& ray, RaycastHit& hit, const QueryFilter& filter = {});
    /// One hit per collider along the ray (its first), nearest first (ties by collider id). Returns the
    /// number of hits.
    std::size_t raycastAll(const Ray& ray, std::vector<RaycastHit>& out, const QueryFilter& filter = {});
    /// A sphere of `radius` swept from `origin` along `direction` for `maxDistance`: the nearest hit.
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    RaycastHit& hit, const QueryFilter& filter = {});
    /// Every collider the sweep touches, nearest first; colliders overlapping the start sphere come
    /// first at distance 0.
    std::size_t sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, std::vector<RaycastHit>& out,
                              const QueryFilter& filter = {});
    /// Every collider whose shape overlaps (or touches) the sphere, sorted by collider id.
    std::size_t overlapSphere(const glm::vec3& center, float radius, std::vector<OverlapHit>& out,
                              const QueryFilter& filter = {});
    /// The nearest hit on the segment from `from` to `to` (nothing for a zero-length segment).
    bool linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit,
                  const QueryFilter& filter = {});

    // Batches: many queries in one call, run on the calling thread and, when the batch holds enough work
    // (WorldSettings::batchShareWork), shared with the world's other threads (threadCount()), all joined
    // before the call returns. Each query gives what the single call gives, in query order, whatever the
    // thread count; an invalid one logs an error and finds nothing. The filter (and its exclusion) is
    // read from every thread.

    /// The nearest hit of each ray: hits[i] for rays[i], with a null collider when nothing is hit.
    /// `hits` holds at least rays.size() entries. Returns the number of rays that hit.
    std::size_t raycastBatch(std::span<const Ray> rays, std::span<RaycastHit> hits,
                             const QueryFilter& filter = {});
    /// overlapSphere for every sphere: sphere i's colliders are out[ranges[i].first, + ranges[i].count),
    /// sorted by collider id. `ranges` holds at least spheres.size() entries. Returns out.size().
    std::size_t overlapSphereBatch(std::span<const SphereQuery> spheres, std::vector<OverlapHit>& out,
                                   std::span<BatchRange> ranges, const QueryFilter& filter = {});
    /// Threads that run batches, the caller's included (WorldSettings::threadCount).
    int threadCount() const;

    // ---- Events of the last step -----------------------------------------------------------------------

    /// Sorted by (a.collider, b.collider); valid until the next step.
    std::span<const CollisionEvent> collisionEvents() const;
    /// Storage for all collision events' points.
    std::span<const ContactPoint> contactPoints() const;
    /// The points of one event of collisionEvents().
    std::span<const ContactPoint> contactPoints(const CollisionEvent& event) const;
    /// Sorted by (a.collider, b.collider); valid until the next step.
    std::span<const TriggerEvent> triggerEvents() const;

    /// Counters of the last step and the world, for profiling and tests.
    struct Stats {
        /// Bullet's contact manifolds after the last step.
        std::size_t manifolds = 0;
        /// Those read for events (a collider of the pair reports contact events).
        std::size_t eventManifolds = 0;
        /// Bodies simulated with a compound shape (several colliders, or one off the centre of mass).
        std::size_t compoundBodies = 0;
        /// The work of the last batch, in the units of WorldSettings::batchShareWork.
        std::uint64_t lastBatchWork = 0;
        /// Batches shared between threads so far (the others ran on the caller's thread alone).
        std::uint64_t sharedBatches = 0;
        /// Chunks of queries (of 8) of those batches that the other threads ran.
        std::uint64_t helpedChunks = 0;
    };
    Stats stats() const;

    struct Impl;

private:
    friend class RaycastVehicle;  // mounts Bullet's vehicle on a body's rigid body
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::physics
