// Physics workloads through PhysicsWorld and the same work written directly against Bullet, in one binary:
//  - Step:    1000 dynamic capsules on a ground with 400 static boxes (ms per step, nothing sleeps), alone
//             and followed by one ray cast;
//  - Rays:    10,000 all-hit rays of 100 m into that scene (time per ray, hits sorted by distance);
//  - Overlap: 50 m and 3 m sphere overlaps among those 1000 bodies (time per query);
//  - Batch:   1000 nearest-hit rays of 100 m in one batched call (2 threads) against the same rays one
//             by one;
//  - Ratios:  ours / raw Bullet for every query kind (nearest ray, all-hit ray, sphere cast, 3 m
//             overlap, a batch of nearest rays), both sides timed alternately in one benchmark.
// Both sides use the same scene: the raw world is a snapshot of ours after the capsules have landed.
// The "allocs" counter is heap allocations per iteration: global operator new plus every allocation
// Bullet makes through its aligned allocator (its pools, arrays and objects).

#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace {

// Compares PhysicsWorld with plain Bullet on identical input and counts the heap allocations of
// both in one atomic counter. The counter is fed by replaced global operator new and by Bullet's
// allocator hooks. Layout, rays and query centres come from generators with fixed seeds, so both
// sides see the same data. Step benchmarks build a fresh world each, while query benchmarks share
// worlds built on first use and kept until exit. Each counting benchmark does its setup first,
// then reads the counter, runs the loop and reports the difference.
std::atomic<std::size_t> gAllocations{0};

// Relaxed order is enough because the counter is just a total and guards no other data. A zero
// size is raised to 1, since malloc(0) may return null.
void* countedBulletAlloc(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

// The size is rounded up to a multiple of the alignment, as aligned_alloc expects. The mask works
// for powers of two: 100 bytes at alignment 16 become (100 + 15) & ~15 = 112.
void* countedBulletAlignedAlloc(std::size_t size, int alignment) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::aligned_alloc(
        static_cast<std::size_t>(alignment),
        (size + static_cast<std::size_t>(alignment) - 1) & ~(static_cast<std::size_t>(alignment) - 1));
}

// Serves both hooks, because memory from malloc and from aligned_alloc is released with free
// alike. Frees aren't counted.
void bulletFree(void* p) {
    std::free(p);
}

// Installed before main so Bullet never frees through the hooks what it allocated without them.
const bool gBulletHooks = [] {
    btAlignedAllocSetCustom(&countedBulletAlloc, &bulletFree);
    btAlignedAllocSetCustomAligned(&countedBulletAlignedAlloc, &bulletFree);
    return true;
}();

}  // namespace

// The replacements below pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    // The default array and nothrow forms of new forward to this one, so they are counted too. The
    // counter is constant-initialised and therefore ready even for allocations made before main.
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The sized form needs its own replacement to pair with malloc; the size itself isn't needed by
// free.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine::physics;

// Fifty steps make one simulated second, so the warm-ups of 50 and 100 steps below last one and
// two seconds.
constexpr float kDt = 0.02f;
constexpr int kCapsules = 1000;
constexpr int kBoxes = 400;
// Also the length of the shared ray set, so no loop over that set may go beyond it.
constexpr int kRays = 10000;
constexpr int kOverlaps = 100;

// Position is the centre, size the full edge lengths and yaw an angle in radians about the y axis.
// Raw Bullet takes half extents, so that side halves the size.
struct StaticBox {
    glm::vec3 position;
    glm::vec3 size;
    float yaw;
};

// The order of the capsules matters: body ids and pose snapshots follow it.
struct SceneLayout {
    std::vector<StaticBox> boxes;
    std::vector<Pose> capsules;
};

// 400 boxes on a 5 m grid and 1000 capsules dropped from 3 m above it, tilted at random.
SceneLayout makeLayout() {
    SceneLayout layout;
    // A fixed seed keeps the scene the same from run to run, so timings can be compared.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> size(0.8f, 2.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < kBoxes; ++i) {
        const glm::vec3 s(size(rng), size(rng), size(rng));
        // Twenty boxes to a row: i = 0 gives x = -47.5 and i = 19 gives 47.5, while i / 20 picks
        // the row. A centre at half the height puts the base on the ground plane y = 0.
        layout.boxes.push_back({{-50.0f + 5.0f * static_cast<float>(i % 20) + 2.5f, s.y * 0.5f,
                                 -50.0f + 5.0f * static_cast<float>(i / 20) + 2.5f},
                                s,
                                unit(rng) * 3.14f});
    }
    for (int i = 0; i < kCapsules; ++i) {
        Pose p;
        // Thirty-two to a row, 3.1 m apart, which is more than a capsule's 1.8 m length, so none
        // overlap at the start. With the centre at 3.2 the lowest point is at 2.3 or above, clear
        // of the tallest possible box at 2.0.
        p.position = {-48.0f + 3.1f * static_cast<float>(i % 32), 3.2f,
                      -48.0f + 3.1f * static_cast<float>(i / 32)};
        // The tilt is at most 0.6 rad, about 34 degrees. Adding 1.5 keeps the axis' z part at 0.5
        // or more, so the vector being normalised can't have zero length.
        p.rotation =
            glm::angleAxis(unit(rng) * 0.6f, glm::normalize(glm::vec3(unit(rng), 0.0f, unit(rng) + 1.5f)));
        layout.capsules.push_back(p);
    }
    return layout;
}

// Built on the first call and shared from then on, which is what gives both engines the same boxes
// and capsules.
const SceneLayout& layout() {
    static const SceneLayout l = makeLayout();
    return l;
}

// ---- Our world ------------------------------------------------------------------------------------------

struct OurScene {
    // Held by pointer because the settings have to be filled in before the world is constructed.
    std::unique_ptr<PhysicsWorld> world;
    // Ids in layout order; they are used later to copy the landed poses into other worlds.
    std::vector<BodyId> capsules;

    // `events`: every collider reports contact events (as if each had a listener); else none does, as
    // in a scene without collision hooks.
    explicit OurScene(bool events = false) {
        WorldSettings settings;
        settings.sleepLinearVelocity = 0.0f;  // nothing sleeps: every step simulates everything
        settings.sleepAngularVelocity = 0.0f;
        world = std::make_unique<PhysicsWorld>(settings);
        ColliderDesc ground;
        // This box takes full sizes, matching the half extents of 500, 0.5 and 500 on the raw
        // side. Centred at y = -0.5, its top face is at y = 0.
        ground.shape = ColliderShape::box({1000, 1, 1000});
        ground.localPose.position = {0, -0.5f, 0};
        ground.contactEvents = events;
        world->createCollider(ground);
        for (const StaticBox& b : layout().boxes) {
            ColliderDesc d;
            d.shape = ColliderShape::box(b.size);
            d.localPose.position = b.position;
            d.localPose.rotation = glm::angleAxis(b.yaw, glm::vec3(0, 1, 0));
            d.contactEvents = events;
            world->createCollider(d);
        }
        for (const Pose& p : layout().capsules) {
            BodyDesc d;
            d.pose = p;
            d.angularDrag = 0.0f;  // same free motion as the raw bodies
            // The body comes first, because the collider is attached to it by id.
            const BodyId id = world->createBody(d);
            ColliderDesc c;
            // Radius and total height. The raw capsule is given 1.0 instead of 1.8 for the same
            // shape.
            c.shape = ColliderShape::capsule(0.4f, 1.8f);
            c.contactEvents = events;
            world->createCollider(c, id);
            capsules.push_back(id);
        }
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world->step(kDt);
    }
};

// ---- The same scene straight on Bullet --------------------------------------------------------------------

struct RawScene {
    // Bullet's world keeps pointers to the configuration, dispatcher, broadphase and solver, so
    // these are declared before it and destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(500, 0.5f, 500)};
    // Bullet's height covers just the cylindrical part: 1.0 plus two caps of 0.4 gives the total
    // of 1.8 used in our world.
    btCapsuleShape capsuleShape{0.4f, 1.0f};
    // Each shape is on the heap so that its address survives growth of the vector; the collision
    // objects keep raw pointers to the shapes.
    std::vector<std::unique_ptr<btBoxShape>> boxShapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    // Capsules at `poses` with `velocities` (a snapshot of our scene), or the initial layout.
    explicit RawScene(const std::vector<Pose>& poses) {
        world.setGravity(btVector3(0, -9.81f, 0));
        addStatic(&groundShape, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        for (const StaticBox& b : layout().boxes) {
            boxShapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
            addStatic(boxShapes.back().get(),
                      btTransform(btQuaternion(btVector3(0, 1, 0), b.yaw),
                                  btVector3(b.position.x, b.position.y, b.position.z)));
        }
        btVector3 inertia;
        // One shape and one mass of 1 serve all capsules, so the inertia is computed once.
        capsuleShape.calculateLocalInertia(1.0f, inertia);
        for (const Pose& p : poses) {
            // The motion state is null, so the pose is held by the body alone and has to be set on
            // it directly.
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &capsuleShape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            // Sets the interpolation transform too, so the broadphase box is not swept from the origin.
            body->setCenterOfMassTransform(
                btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                            btVector3(p.position.x, p.position.y, p.position.z)));
            // The counterpart of the zero sleep thresholds in our world: without it, resting
            // capsules would fall asleep and the raw step would do less work.
            body->setActivationState(DISABLE_DEACTIVATION);
            // The world stores a raw pointer. Moving the unique_ptr into `bodies` afterwards
            // leaves the body's address unchanged.
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    // The vectors are declared after the world and so are destroyed before it. Objects must be
    // taken out first, or the world's own destructor would visit freed ones.
    ~RawScene() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& s : statics)
            world.removeCollisionObject(s.get());
    }
    // Uses a plain collision object, not a rigid body, since static geometry needs no mass or
    // velocity. The shape isn't owned and must outlive the object.
    void addStatic(btCollisionShape* shape, const btTransform& t) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(t);
        // Group static with a mask of everything except static, so no pairs are formed among the
        // ground and the boxes. Queries with Bullet's default group still find them.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    }
    // Zero substeps makes Bullet advance by exactly the time passed in, in one step, without
    // accumulating or interpolating. One call therefore equals one step of our world.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            world.stepSimulation(kDt, 0, kDt);
    }
};

// Our scene after the capsules have landed, and a raw copy of it, shared by the query benchmarks.
struct QueryScenes {
    // Declared before `raw`, whose construction depends on the poses this world ends up with. The
    // query benchmarks never step it, so the two worlds stay in agreement.
    OurScene ours;
    std::unique_ptr<RawScene> raw;
    QueryScenes() {
        // Two simulated seconds for the drop from 3.2 m.
        ours.steps(100);
        std::vector<Pose> poses;
        for (BodyId b : ours.capsules)
            poses.push_back(ours.world->bodyPose(b));
        raw = std::make_unique<RawScene>(poses);
        // Brings bounding boxes, pairs and contacts up to date without moving anything, so the
        // first timed query finds a prepared world.
        raw->world.performDiscreteCollisionDetection();
    }
};

// The first caller pays for building both worlds. Benchmarks call this before reading the
// allocation counter and outside their loops, so the cost isn't measured.
QueryScenes& queryScenes() {
    static QueryScenes scenes;
    return scenes;
}

// Parallel arrays: from[i] belongs with dir[i]. Directions have unit length, so multiplying by 100
// gives the end point of a 100 m ray.
struct RaySet {
    std::vector<glm::vec3> from;
    std::vector<glm::vec3> dir;
};

// Rays of 100 m from 1-30 m up, mostly sideways and downwards, across the scene.
const RaySet& rays() {
    static const RaySet set = [] {
        RaySet s;
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> xz(-60.0f, 60.0f);
        std::uniform_real_distribution<float> h(1.0f, 30.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < kRays; ++i) {
            s.from.push_back({xz(rng), h(rng), xz(rng)});
            // Before normalising, the vertical part runs from -1.0 to 0.2, which makes most rays
            // point downwards.
            s.dir.push_back(glm::normalize(glm::vec3(unit(rng), unit(rng) * 0.6f - 0.4f, unit(rng))));
        }
        return s;
    }();
    return set;
}

// Call it straight after the loop, so that work done for other counters isn't included. The
// average is per benchmark iteration, not per query: for the all-hit benchmarks one iteration
// covers 10,000 rays.
void reportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}

// ---- Step ---------------------------------------------------------------------------------------------

// Argument 1: every collider reports contact events; 0: none does (no listeners).
void BM_Step_Ours(benchmark::State& state) {
    OurScene scene(state.range(0) != 0);
    // One simulated second passes first, so the early growth of buffers isn't counted.
    scene.steps(50);
    const std::size_t before = gAllocations.load();
    for (auto _ : state)
        scene.world->step(kDt);
    reportAllocations(state, before);
    // Read once after the loop, so this is the state after the last step and not a sum.
    state.counters["events"] = static_cast<double>(scene.world->collisionEvents().size());
    state.counters["compound_bodies"] = static_cast<double>(scene.world->stats().compoundBodies);
}

// A step followed by one query, as every game frame has: includes refreshing the moved bodies' broadphase
// boxes, which raw Bullet leaves as they were before the step moved the bodies.
void BM_StepThenRay_Ours(benchmark::State& state) {
    OurScene scene;
    scene.steps(50);
    RaycastHit hit;
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        scene.world->step(kDt);
        // Starts at y = 20 and goes 30 m down, ending at y = -10, the same segment the raw version
        // tests.
        benchmark::DoNotOptimize(scene.world->raycast({{0, 20, 0}, {0, -1, 0}, 30.0f}, hit));
    }
    reportAllocations(state, before);
}

// Starts from the same dropped layout as our side and has the same warm-up, so both step through a
// comparable fall and landing.
void BM_StepThenRay_RawBullet(benchmark::State& state) {
    RawScene scene(layout().capsules);
    scene.steps(50);
    btCollisionWorld::ClosestRayResultCallback callback(btVector3(0, 20, 0), btVector3(0, -10, 0));
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        scene.world.stepSimulation(kDt, 0, kDt);
        // The callback is reused, and a hit lowers its fraction. Left at, say, 0.6, it would
        // reject a hit at 0.7 in the next iteration, so fraction and object are both reset.
        callback.m_closestHitFraction = 1.0f;
        callback.m_collisionObject = nullptr;
        scene.world.rayTest(callback.m_rayFromWorld, callback.m_rayToWorld, callback);
        benchmark::DoNotOptimize(callback.m_collisionObject);
    }
    reportAllocations(state, before);
}

void BM_Step_RawBullet(benchmark::State& state) {
    RawScene scene(layout().capsules);
    scene.steps(50);
    const std::size_t before = gAllocations.load();
    for (auto _ : state)
        scene.world.stepSimulation(kDt, 0, kDt);
    reportAllocations(state, before);
    // The number of contact manifolds alive after the last step, a measure of how much contact
    // work the scene holds.
    state.counters["manifolds"] = scene.dispatcher.getNumManifolds();
}

// ---- Rays -----------------------------------------------------------------------------------------------

void BM_RaycastAll_Ours(benchmark::State& state) {
    PhysicsWorld& world = *queryScenes().ours.world;
    const RaySet& set = rays();
    std::vector<RaycastHit> hits;
    // Reserved up front so that growth of the result list doesn't show up as allocations for rays
    // with up to 64 hits.
    hits.reserve(64);
    std::size_t total = 0;
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i)
            total += world.raycastAll({set.from[i], set.dir[i], 100.0f}, hits, {kAllLayers});
    }
    reportAllocations(state, before);
    // The inverted rate gives seconds per ray: an iteration of 20 ms over 10,000 rays is shown as
    // 2 microseconds.
    state.counters["per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits_per_ray"] =
        static_cast<double>(total) / (static_cast<double>(state.iterations()) * kRays);
}

// Bullet's all-hits callback, reused between rays, then the hits sorted by fraction.
struct ReusableAllHits : btCollisionWorld::AllHitsRayResultCallback {
    // The zero end points are placeholders; reset() has to be called before each ray.
    ReusableAllHits() : AllHitsRayResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}
    // Bullet computes hit points from the stored end points, so they must match the ray being
    // cast. resize(0) empties the arrays but keeps their capacity, so later rays can reuse the
    // memory.
    void reset(const btVector3& from, const btVector3& to) {
        m_rayFromWorld = from;
        m_rayToWorld = to;
        m_closestHitFraction = 1.0f;
        m_collisionObject = nullptr;
        m_collisionObjects.resize(0);
        m_hitNormalWorld.resize(0);
        m_hitPointWorld.resize(0);
        m_hitFractions.resize(0);
    }
};

void BM_RaycastAll_RawBullet(benchmark::State& state) {
    RawScene& raw = *queryScenes().raw;
    const RaySet& set = rays();
    ReusableAllHits callback;
    std::vector<int> order;
    order.reserve(64);
    std::size_t total = 0;
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            const btVector3 from(set.from[i].x, set.from[i].y, set.from[i].z);
            // Bullet takes two end points where our ray takes origin, direction and length.
            const glm::vec3 end = set.from[i] + set.dir[i] * 100.0f;
            const btVector3 to(end.x, end.y, end.z);
            callback.reset(from, to);
            raw.world.rayTest(from, to, callback);
            order.clear();
            // Sorts indices and not the hits, because one hit is spread over several parallel
            // arrays. Fractions 0.7, 0.2 and 0.5 give the order 1, 2, 0.
            for (int k = 0; k < callback.m_hitFractions.size(); ++k)
                order.push_back(k);
            std::sort(order.begin(), order.end(),
                      [&](int a, int b) { return callback.m_hitFractions[a] < callback.m_hitFractions[b]; });
            total += order.size();
            // Keeps the sorted order observable, so the compiler can't drop the sort.
            benchmark::DoNotOptimize(order.data());
        }
    }
    reportAllocations(state, before);
    state.counters["per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits_per_ray"] =
        static_cast<double>(total) / (static_cast<double>(state.iterations()) * kRays);
}

// ---- Overlaps -------------------------------------------------------------------------------------------

std::vector<glm::vec3> overlapCentres() {
    // Reseeded on each call, so our benchmark and the raw one get equal lists without sharing
    // state.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> xz(-60.0f, 60.0f);
    std::vector<glm::vec3> c;
    for (int i = 0; i < kOverlaps; ++i)
        c.push_back({xz(rng), 2.0f, xz(rng)});
    return c;
}

void BM_OverlapSphere50_Ours(benchmark::State& state) {
    PhysicsWorld& world = *queryScenes().ours.world;
    const std::vector<glm::vec3> centres = overlapCentres();
    std::vector<OverlapHit> hits;
    // The scene has 1401 colliders: the ground, 400 boxes and 1000 capsules. With one entry for
    // each, the list still fits.
    hits.reserve(2048);
    std::size_t total = 0;
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        for (const glm::vec3& c : centres)
            total += world.overlapSphere(c, 50.0f, hits, {kAllLayers});
    }
    reportAllocations(state, before);
    state.counters["per_query"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kOverlaps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["found"] =
        static_cast<double>(total) / (static_cast<double>(state.iterations()) * kOverlaps);
}

// Bullet's exact "everything touching this sphere": contactTest with a sphere object, one entry per object.
struct CollectObjects : btCollisionWorld::ContactResultCallback {
    // Both pointers must be set before the callback is used. The list belongs to the caller, who
    // clears it before each query.
    std::vector<const btCollisionObject*>* out = nullptr;
    // Called once per contact point, so one object can be added several times; callers sort and
    // remove duplicates before counting.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports near misses (positive distance): only real overlaps count.
        if (point.getDistance() > 0.0f) return 0;
        // The probe can be on either side of the pair, so the other side is the object found.
        out->push_back(a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject());
        return 0;
    }
    const btCollisionObject* probe = nullptr;
};

void BM_OverlapSphere50_RawBullet(benchmark::State& state) {
    RawScene& raw = *queryScenes().raw;
    const std::vector<glm::vec3> centres = overlapCentres();
    btSphereShape sphere(50.0f);
    // Never added to the world: contactTest takes it as an outside object, and moving it needs no
    // broadphase update.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    std::vector<const btCollisionObject*> found;
    // Larger than our side's list because it holds one entry per contact point before duplicates
    // are removed.
    found.reserve(8192);
    CollectObjects callback;
    callback.out = &found;
    callback.probe = &probe;
    std::size_t total = 0;
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        for (const glm::vec3& c : centres) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
            found.clear();
            raw.world.contactTest(&probe, callback);
            // unique removes only neighbouring duplicates, hence the sort by address: A, B, A
            // becomes A, A, B and counts as 2.
            std::sort(found.begin(), found.end());
            total += static_cast<std::size_t>(std::unique(found.begin(), found.end()) - found.begin());
        }
    }
    reportAllocations(state, before);
    state.counters["per_query"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kOverlaps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["found"] =
        static_cast<double>(total) / (static_cast<double>(state.iterations()) * kOverlaps);
}

// Small spheres, as target scans and proximity checks use: a handful of colliders each.
std::vector<glm::vec3> smallCentres() {
    std::mt19937 rng(6);
    std::uniform_real_distribution<float> xz(-50.0f, 50.0f);
    std::vector<glm::vec3> c;
    // The count of 1000 is repeated as the divisor in the counters of both 3 m benchmarks, so
    // change them together.
    for (int i = 0; i < 1000; ++i)
        c.push_back({xz(rng), 1.0f, xz(rng)});
    return c;
}

// Same form as the 50 m benchmark, but with few results per query, so the fixed cost of a query
// weighs more.
void BM_OverlapSphere3_Ours(benchmark::State& state) {
    PhysicsWorld& world = *queryScenes().ours.world;
    const std::vector<glm::vec3> centres = smallCentres();
    std::vector<OverlapHit> hits;
    hits.reserve(256);
    std::size_t total = 0;
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        for (const glm::vec3& c : centres)
            total += world.overlapSphere(c, 3.0f, hits, {kAllLayers});
    }
    reportAllocations(state, before);
    state.counters["per_query"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["found"] = static_cast<double>(total) / (static_cast<double>(state.iterations()) * 1000);
}

void BM_OverlapSphere3_RawBullet(benchmark::State& state) {
    RawScene& raw = *queryScenes().raw;
    const std::vector<glm::vec3> centres = smallCentres();
    btSphereShape sphere(3.0f);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    std::vector<const btCollisionObject*> found;
    found.reserve(256);
    CollectObjects callback;
    callback.out = &found;
    callback.probe = &probe;
    std::size_t total = 0;
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        // Sorting and removing duplicates is part of the timed work here, since it is needed to
        // get the same one-entry-per-object answer as our side.
        for (const glm::vec3& c : centres) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
            found.clear();
            raw.world.contactTest(&probe, callback);
            std::sort(found.begin(), found.end());
            total += static_cast<std::size_t>(std::unique(found.begin(), found.end()) - found.begin());
        }
    }
    reportAllocations(state, before);
    state.counters["per_query"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["found"] = static_cast<double>(total) / (static_cast<double>(state.iterations()) * 1000);
}

// ---- Batched rays ---------------------------------------------------------------------------------------

std::vector<Ray> batchRays() {
    const RaySet& set = rays();
    std::vector<Ray> out;
    // Takes the first 1000 rays of the shared set. The hit_rate counters divide by the same 1000.
    for (int i = 0; i < 1000; ++i)
        out.push_back({set.from[i], set.dir[i], 100.0f});
    return out;
}

// A world of the query scene's layout with `threads` batch threads sharing batches of `shareWork` or
// more (0: every batch), after the capsules have landed.
PhysicsWorld& batchWorld(int threads, std::uint64_t shareWork = WorldSettings::kDefaultBatchShareWork) {
    // Worlds are cached by thread count and sharing threshold and live until exit. Each is held by
    // pointer, so returned references stay valid as the map grows.
    static std::map<std::pair<int, std::uint64_t>, std::unique_ptr<PhysicsWorld>> worlds;
    // operator[] inserts a null pointer for a new key, which the test below takes as "not built
    // yet".
    std::unique_ptr<PhysicsWorld>& slot = worlds[{threads, shareWork}];
    if (!slot) {
        WorldSettings settings;
        settings.threadCount = threads;
        settings.batchShareWork = shareWork;
        slot = std::make_unique<PhysicsWorld>(settings);
        PhysicsWorld& w = *slot;
        ColliderDesc ground;
        ground.shape = ColliderShape::box({1000, 1, 1000});
        ground.localPose.position = {0, -0.5f, 0};
        w.createCollider(ground);
        for (const StaticBox& b : layout().boxes) {
            ColliderDesc d;
            d.shape = ColliderShape::box(b.size);
            d.localPose.position = b.position;
            d.localPose.rotation = glm::angleAxis(b.yaw, glm::vec3(0, 1, 0));
            w.createCollider(d);
        }
        // The poses come from the landed query scene, so the capsules don't have to be simulated
        // again.
        PhysicsWorld& source = *queryScenes().ours.world;
        for (BodyId id : queryScenes().ours.capsules) {
            BodyDesc d;
            // Kinematic bodies aren't moved by gravity or contacts, and the benchmarks only cast
            // rays into this world.
            d.type = BodyType::Kinematic;
            d.pose = source.bodyPose(id);
            const BodyId body = w.createBody(d);
            ColliderDesc c;
            c.shape = ColliderShape::capsule(0.4f, 1.8f);
            w.createCollider(c, body);
        }
    }
    return *slot;
}

void BM_Rays1000_OneByOne(benchmark::State& state) {
    // Uses the same kind of world as the batched version, with kinematic capsules, so the two
    // differ in how the rays are submitted.
    PhysicsWorld& world = batchWorld(1);
    const std::vector<Ray> list = batchRays();
    RaycastHit hit;
    std::size_t found = 0;
    const std::size_t before = gAllocations.load();
    for (auto _ : state) {
        for (const Ray& r : list)
            found += world.raycast(r, hit, {kAllLayers}) ? 1 : 0;
    }
    reportAllocations(state, before);
    state.counters["hit_rate"] =
        static_cast<double>(found) / (static_cast<double>(state.iterations()) * 1000);
}

void BM_Rays1000_Batch(benchmark::State& state) {
    PhysicsWorld& world = batchWorld(static_cast<int>(state.range(0)));
    const std::vector<Ray> list = batchRays();
    // Sized and not merely reserved: the batch gets one result slot per ray.
    std::vector<RaycastHit> hits(list.size());
    std::size_t found = 0;
    const std::size_t before = gAllocations.load();
    for (auto _ : state)
        found += world.raycastBatch(list, hits, {kAllLayers});
    reportAllocations(state, before);
    // A share between 0 and 1. It should agree with the one-by-one benchmark, as rays and poses
    // are the same.
    state.counters["hit_rate"] =
        static_cast<double>(found) / (static_cast<double>(state.iterations()) * 1000);
}

// Batches the size of a fight's line-of-sight rounds: the first `rays` rays of the set on `threads`
// threads, with the world's default sharing rule (arguments: rays, threads) or with every batch shared
// (third argument 1), which measures what a hand-over costs. `work_per_ray` is in the units of
// WorldSettings::batchShareWork.
void BM_RayBatch(benchmark::State& state) {
    const bool alwaysShared = state.range(2) != 0;
    PhysicsWorld& world = alwaysShared ? batchWorld(static_cast<int>(state.range(1)), 0)
                                       : batchWorld(static_cast<int>(state.range(1)));
    std::vector<Ray> list = batchRays();
    // Cuts the list to the requested length. The registered sizes go up to 1000, the length of the
    // full list; a larger one would append default rays.
    list.resize(static_cast<std::size_t>(state.range(0)));
    std::vector<RaycastHit> hits(list.size());
    // The world is cached and its statistics carry over from earlier runs, so only differences are
    // meaningful.
    const std::uint64_t sharedBefore = world.stats().sharedBatches;
    // For example, 64 rays make 8 chunks; if helpers ran 4 of them per batch, the counter below
    // shows 4 * 8 / 64 = 0.5.
    const std::uint64_t helpedBefore = world.stats().helpedChunks;
    for (auto _ : state)
        benchmark::DoNotOptimize(world.raycastBatch(list, hits, {kAllLayers}));
    const auto rayCount = static_cast<double>(list.size());
    state.counters["per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * rayCount,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Taken from the last batch alone, which is enough because the same rays are cast each time.
    state.counters["work_per_ray"] = static_cast<double>(world.stats().lastBatchWork) / rayCount;
    state.counters["shared"] = static_cast<double>(world.stats().sharedBatches - sharedBefore) /
                               static_cast<double>(state.iterations());
    // The share of the batch's chunks of 8 rays that the other threads ran.
    state.counters["helped"] = static_cast<double>(world.stats().helpedChunks - helpedBefore) * 8.0 /
                               (static_cast<double>(state.iterations()) * rayCount);
}

// ---- Ours / raw Bullet, per query kind ----------------------------------------------------------------

// Seconds for the fastest of kRatioRounds runs of `work`, the two sides alternating round by round so
// that a busy machine slows both alike.
constexpr int kRatioRounds = 7;
// Indexes the shared ray set, so it must not exceed kRays.
constexpr int kRatioQueries = 2000;

using Clock = std::chrono::steady_clock;

// Returns our best time and passes Bullet's back through `rawSeconds`. The minimum is used because
// interruptions can only lengthen a run.
double fastest(const std::function<void()>& ours, const std::function<void()>& raw, double& rawSeconds) {
    double best = 1e30, bestRaw = 1e30;
    for (int round = 0; round < kRatioRounds; ++round) {
        Clock::time_point start = Clock::now();
        ours();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
        start = Clock::now();
        raw();
        bestRaw = std::min(bestRaw, std::chrono::duration<double>(Clock::now() - start).count());
    }
    rawSeconds = bestRaw;
    return best;
}

// Does its own timing through fastest(), so the useful results are the ratio counters; the
// benchmark's reported time is the sum of all rounds on both sides. The lambdas capture by
// reference and share their buffers, so they must run one after another.
void BM_QueryRatios(benchmark::State& state) {
    PhysicsWorld& world = *queryScenes().ours.world;
    RawScene& raw = *queryScenes().raw;
    const RaySet& set = rays();
    const auto rawEnds = [&](int i, btVector3& from, btVector3& to) {
        from = btVector3(set.from[i].x, set.from[i].y, set.from[i].z);
        const glm::vec3 end = set.from[i] + set.dir[i] * 100.0f;
        to = btVector3(end.x, end.y, end.z);
    };
    RaycastHit hit;
    std::vector<RaycastHit> hits;
    hits.reserve(64);
    // Collects the results of all queries, so that none of them can be optimised away.
    std::size_t sink = 0;

    const auto oursRay = [&] {
        for (int i = 0; i < kRatioQueries; ++i)
            sink += world.raycast({set.from[i], set.dir[i], 100.0f}, hit, {kAllLayers}) ? 1 : 0;
    };
    const auto rawRay = [&] {
        for (int i = 0; i < kRatioQueries; ++i) {
            btVector3 from, to;
            rawEnds(i, from, to);
            // A fresh callback per ray starts with fraction 1, so no reset is needed, and it lives
            // on the stack.
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            raw.world.rayTest(from, to, callback);
            sink += callback.hasHit() ? 1 : 0;
        }
    };
    const auto oursAllHits = [&] {
        for (int i = 0; i < kRatioQueries; ++i)
            sink += world.raycastAll({set.from[i], set.dir[i], 100.0f}, hits, {kAllLayers});
    };
    ReusableAllHits all;
    std::vector<int> order;
    order.reserve(64);
    const auto rawAllHits = [&] {
        for (int i = 0; i < kRatioQueries; ++i) {
            btVector3 from, to;
            rawEnds(i, from, to);
            all.reset(from, to);
            raw.world.rayTest(from, to, all);
            order.clear();
            for (int k = 0; k < all.m_hitFractions.size(); ++k)
                order.push_back(k);
            std::sort(order.begin(), order.end(),
                      [&](int a, int b) { return all.m_hitFractions[a] < all.m_hitFractions[b]; });
            sink += order.size();
        }
    };
    // Shared by both sides so that the swept spheres are the same size.
    constexpr float kCastRadius = 0.5f;
    const auto oursSphereCast = [&] {
        for (int i = 0; i < kRatioQueries; ++i)
            sink += world.sphereCast(set.from[i], kCastRadius, set.dir[i], 100.0f, hit, {kAllLayers}) ? 1 : 0;
    };
    btSphereShape castShape(kCastRadius);
    const auto rawSphereCast = [&] {
        for (int i = 0; i < kRatioQueries; ++i) {
            btVector3 from, to;
            rawEnds(i, from, to);
            btCollisionWorld::ClosestConvexResultCallback callback(from, to);
            // Both transforms have identity rotation, so the sphere is moved without turning.
            raw.world.convexSweepTest(&castShape, btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), callback);
            sink += callback.hasHit() ? 1 : 0;
        }
    };
    const std::vector<glm::vec3> centres = smallCentres();
    std::vector<OverlapHit> overlaps;
    overlaps.reserve(256);
    const auto oursOverlap = [&] {
        for (const glm::vec3& c : centres)
            sink += world.overlapSphere(c, 3.0f, overlaps, {kAllLayers});
    };
    btSphereShape overlapShape(3.0f);
    btCollisionObject probe;
    probe.setCollisionShape(&overlapShape);
    std::vector<const btCollisionObject*> found;
    found.reserve(256);
    CollectObjects collect;
    collect.out = &found;
    collect.probe = &probe;
    const auto rawOverlap = [&] {
        for (const glm::vec3& c : centres) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
            found.clear();
            raw.world.contactTest(&probe, collect);
            std::sort(found.begin(), found.end());
            sink += static_cast<std::size_t>(std::unique(found.begin(), found.end()) - found.begin());
        }
    };
    // Filled before timing starts, so the batched figure doesn't include building the ray list.
    std::vector<Ray> batch;
    for (int i = 0; i < kRatioQueries; ++i)
        batch.push_back({set.from[i], set.dir[i], 100.0f});
    std::vector<RaycastHit> batchHits(batch.size());
    const auto oursBatch = [&] { sink += world.raycastBatch(batch, batchHits, {kAllLayers}); };

    struct Kind {
        const char* name;
        // std::function copies the lambdas, but their captures are references, so the copies still
        // work on the locals above.
        std::function<void()> ours, raw;
    };
    // The batched kind is compared with rawRay, Bullet casting the same 2000 rays one by one.
    const Kind kinds[] = {{"ray", oursRay, rawRay},
                          {"all_hit_ray", oursAllHits, rawAllHits},
                          {"sphere_cast", oursSphereCast, rawSphereCast},
                          {"overlap_3m", oursOverlap, rawOverlap},
                          {"batched_ray", oursBatch, rawRay}};
    for (auto _ : state) {
        for (const Kind& k : kinds) {
            double rawSeconds = 0.0;
            const double ours = fastest(k.ours, k.raw, rawSeconds);
            // Both sides do the same number of queries, so the count cancels out. Below 1 our side
            // is faster: 2 ms against 4 ms gives 0.5.
            state.counters[std::string(k.name) + "_ours_over_raw"] = ours / rawSeconds;
        }
    }
    benchmark::DoNotOptimize(sink);
}

// A fixed count makes both engines simulate the same span: 50 warm-up steps and 300 timed ones,
// seven seconds in all. Stepping changes the scene, so differing counts would measure different
// states.
BENCHMARK(BM_Step_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Step_RawBullet)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_StepThenRay_Ours)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_StepThenRay_RawBullet)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_RaycastAll_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastAll_RawBullet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlapSphere50_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlapSphere50_RawBullet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlapSphere3_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlapSphere3_RawBullet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rays1000_OneByOne)->Unit(benchmark::kMicrosecond);
// Wall-clock time, because work done on other threads wouldn't appear in the calling thread's CPU
// time.
BENCHMARK(BM_Rays1000_Batch)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();
// The two products add up: 3 * 2 = 6 runs with the default sharing rule and 9 * 2 = 18 with
// sharing forced, 24 in total.
BENCHMARK(BM_RayBatch)
    ->ArgsProduct({{10, 100, 1000}, {1, 2}, {0}})
    ->ArgsProduct({{16, 24, 32, 48, 64, 96, 128, 256, 512}, {1, 2}, {1}})
    ->ArgNames({"rays", "threads", "always_shared"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

// One iteration is enough, as it already repeats each of the five kinds for seven rounds on both
// sides.
BENCHMARK(BM_QueryRatios)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
