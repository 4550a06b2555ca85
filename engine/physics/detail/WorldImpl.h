#pragma once
// PhysicsWorld's private state and helpers, shared by its source files (internal to engine/physics).
//
// Bullet objects and ours:
// - every body owns one btRigidBody and a btCompoundShape holding the body's enabled solid colliders
//   (child i = children[i]); the rigid body's frame is the body's centre-of-mass frame, `frame` in the
//   body's frame. A body whose only solid collider sits exactly on that frame (any dynamic body with one
//   collider and no explicit centre of mass) simulates that collider's shape itself, without the
//   compound: Bullet's compound pairs cost time and allocate as they come and go;
// - a free collider, and a trigger collider (free or attached), owns a btCollisionObject of its own;
// - btCollisionObject::userIndex is the record's slot, userIndex2 its ObjectKind;
// - every collider's btCollisionShape carries the world's collision matrix (user pointer), its slot
//   (user index) and its layer (user index 2), so compound children can be filtered per layer pair.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/MassProperties.h"
#include "engine/physics/detail/ReservingSolver.h"
#include "engine/physics/detail/ShapeGeometry.h"
#include "engine/physics/detail/TreeWalk.h"
#include "engine/physics/detail/WorkerPool.h"

namespace engine::physics {

namespace detail {

enum class ObjectKind : int { Body = 1, Collider = 2 };

inline constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
/// Solid surfaces closer than this count as touching (a resting contact hovers around zero).
inline constexpr float kContactOffset = 0.01f;

/// What one thread of a batch writes as it goes. 128 bytes of its own (cores fetch lines in pairs), so
/// two threads' stack pushes and work counts do not keep taking the same lines from each other.
struct alignas(128) ThreadScratch {
    TreeStack stack;
    std::vector<OverlapHit> overlaps;
};

struct ColliderRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    ColliderShape shape;
    ResolvedShape resolved;
    Pose localPose;
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    PhysicsMaterial material;
    std::uint64_t handle = 0;
    bool contactEvents = true;
    /// Slot of the body it is attached to, or kNoSlot.
    std::uint32_t body = kNoSlot;
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> bulletShape;
    /// Own object for free and trigger colliders (kept while the collider lives, re-added as needed).
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
};

struct BodyRecord {
    std::uint32_t generation = 0;
    bool alive = false;
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool neverSleeps = false;
    BodyConstraints constraints = BodyConstraints::None;
    std::optional<glm::vec3> explicitCenter;
    bool enabled = true;
    std::uint64_t handle = 0;
    /// Attached colliders in attach order.
    std::vector<ColliderId> colliders;
    /// Collider slots of the compound's children, in child order.
    std::vector<std::uint32_t> children;
    /// Centre-of-mass frame in the body's frame, and its inverse.
    btTransform frame = btTransform::getIdentity();
    btTransform frameInverse = btTransform::getIdentity();
    glm::vec3 inertia{1.0f};
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    bool inWorld = false;
    /// Union of the children's layer bits, and of the layers those collide with.
    LayerMask layerBits = 0;
    LayerMask collideBits = 0;
    // Added since the last step (see ForceMode).
    glm::vec3 force{0.0f}, acceleration{0.0f}, impulse{0.0f}, velocityChange{0.0f};
    glm::vec3 torque{0.0f}, angularAcceleration{0.0f}, angularImpulse{0.0f}, angularVelocityChange{0.0f};
    /// Linear velocity going into the last step's solver.
    glm::vec3 stepVelocity{0.0f};
};

/// A touching pair of colliders, as found in this or the last step.
struct PairState {
    ContactSide a;
    ContactSide b;
    bool aIsTrigger = false;
    bool bIsTrigger = false;
};

/// A manifold of this step, with the pair it belongs to; `swapped` when manifold body 0 is side b.
struct ManifoldPair {
    PairState pair;
    const btPersistentManifold* manifold = nullptr;
    bool swapped = false;
    int order = 0;
};

/// Bullet's world with one addition: before the solver runs, every contact gets the friction and
/// restitution of its two colliders' materials.
class SteppingWorld : public btDiscreteDynamicsWorld {
public:
    SteppingWorld(PhysicsWorld::Impl& impl, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), impl_(impl) {}

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    PhysicsWorld::Impl& impl_;
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsWorld::Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    PhysicsWorld::Impl& impl_;
};

}  // namespace detail

struct PhysicsWorld::Impl {
    explicit Impl(const WorldSettings& s);
    ~Impl();

    WorldSettings settings;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<detail::ReservingSolver> solver;
    std::unique_ptr<detail::SteppingWorld> world;
    detail::PairFilter pairFilter{*this};

    std::vector<detail::BodyRecord> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<detail::ColliderRecord> colliders;
    std::vector<std::uint32_t> freeColliders;
    std::size_t liveBodies = 0;
    std::size_t liveColliders = 0;
    /// Counts every change to the free solid colliders in the world (added, moved, removed).
    std::uint64_t staticGeometryVersion = 0;
    std::uint64_t steps = 0;
    std::size_t lastEventManifolds = 0;
    /// Bullet computes broadphase boxes before a step moves the bodies; queries refresh them first.
    bool boundsStale = false;

    // Events of the last step and the pairs they came from.
    std::vector<CollisionEvent> collisionEvents;
    std::vector<ContactPoint> contactPoints;
    std::vector<TriggerEvent> triggerEvents;
    std::vector<detail::PairState> touchingSolids, touchingTriggers;
    std::vector<detail::PairState> previousSolids, previousTriggers;
    std::vector<detail::ManifoldPair> manifoldPairs;
    std::vector<detail::MassElement> massScratch;

    // Query scratch: the caller's tree stack, and per thread of the pool a stack and an overlap list;
    // per chunk of an overlap batch, the thread that ran it and where its hits start in that thread's
    // list.
    detail::TreeStack queryStack;
    std::unique_ptr<detail::WorkerPool> pool;
    std::vector<detail::ThreadScratch> threadScratch;
    std::vector<Ray> batchRays;
    std::vector<bool> batchValid;
    std::vector<int> chunkThread;
    std::vector<std::uint32_t> chunkFirst;
    std::uint64_t lastBatchWork = 0;

    // ---- lookup (logs an error naming `where` for a stale id) ----
    detail::BodyRecord* body(BodyId id, const char* where);
    const detail::BodyRecord* body(BodyId id, const char* where) const;
    detail::ColliderRecord* collider(ColliderId id, const char* where);
    const detail::ColliderRecord* collider(ColliderId id, const char* where) const;
    BodyId bodyId(std::uint32_t slot) const { return {slot, bodies[slot].generation}; }
    ColliderId colliderId(std::uint32_t slot) const { return {slot, colliders[slot].generation}; }

    // ---- bodies (WorldBodies.cpp) ----
    Pose poseOf(const detail::BodyRecord& b) const;
    /// Places the rigid body so the body's frame is at `pose`; `teleport` also resets the kinematic
    /// motion of the step.
    void placeBody(detail::BodyRecord& b, const Pose& pose, bool teleport);
    /// Recomputes mass properties and child placement; with `membership` also which colliders are the
    /// compound's children (after an attach, detach, trigger, enabled, layer or shape change).
    void rebuildBody(std::uint32_t slot, bool membership = true);
    void applyMotionType(detail::BodyRecord& b);
    /// The shape the rigid body simulates: the only child's own shape when it sits on the body's
    /// centre-of-mass frame, else the compound.
    btCollisionShape* chooseSolidShape(detail::BodyRecord& b);
    void setSolidShape(detail::BodyRecord& b, btCollisionShape* shape);
    bool usesCompound(const detail::BodyRecord& b) const {
        return b.rigid->getCollisionShape() == b.compound.get();
    }
    void addBodyToWorld(std::uint32_t slot);
    void removeBodyFromWorld(std::uint32_t slot);
    /// Remove and add again so the broadphase re-filters its pairs.
    void refilterBody(std::uint32_t slot);
    void syncAttachedTriggers(const detail::BodyRecord& b);
    void wake(detail::BodyRecord& b);
    void applySleepThresholds(detail::BodyRecord& b);
    /// Wakes the bodies touching any collider of body `slot` or `collider` (last step's pairs).
    void wakeTouching(std::uint32_t bodySlot, std::uint32_t colliderSlot);
    void integrateVelocities(float dt);

    // ---- colliders (WorldColliders.cpp) ----
    /// World transform of the collider's shape frame.
    btTransform shapeTransform(const detail::ColliderRecord& c) const;
    /// The collider has its own object in the world (free or trigger of an enabled body)?
    bool needsObject(const detail::ColliderRecord& c) const;
    void updateColliderObject(std::uint32_t slot);
    void removeColliderObject(std::uint32_t slot);
    void placeColliderObject(std::uint32_t slot);
    void tagShape(std::uint32_t slot);
    void detachCollider(std::uint32_t slot);
    void attachCollider(std::uint32_t slot, std::uint32_t bodySlot);
    /// Re-applies a collider's membership after its trigger, enabled, layer or shape changed.
    void colliderChanged(std::uint32_t slot, bool shapeChanged);
    bool hitsTriggers(const QueryFilter& filter) const;
    /// Child `i`'s transform in the body's centre-of-mass frame.
    btTransform childTransform(const detail::BodyRecord& b, std::size_t i) const {
        return b.compound->getChildTransform(static_cast<int>(i));
    }
    /// The pool of batched queries, started on first use.
    detail::WorkerPool& workers();
    /// Brings the broadphase boxes of moved objects up to date (once after each step).
    void refreshBounds();

    // ---- contacts (WorldContacts.cpp) ----
    bool objectsMayInteract(const btCollisionObject& a, const btCollisionObject& b) const;
    /// The collider a contact point of `object` belongs to (`childIndex` as Bullet reports it), or
    /// kNoSlot.
    std::uint32_t colliderAt(const btCollisionObject& object, int childIndex) const;
    /// Friction and restitution of every contact point from its colliders' materials; returns the
    /// number of contact points.
    int applyMaterials(float dt);
    void collectEvents();
};

}  // namespace engine::physics
