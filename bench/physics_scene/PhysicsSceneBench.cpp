// The component layer's cost over the physics world it drives, in one binary:
//  - Step: 1000 dynamic capsules dropped on a ground with 400 static boxes, nothing sleeping (ms per step).
//    "World" steps a PhysicsWorld built directly; "Components" runs PhysicsService::fixedStep over the same
//    scene made of Rigidbody / CapsuleCollider / BoxCollider components (node sync, world step, poses
//    written back to the nodes, event dispatch); "Receivers" adds a component on every capsule that
//    overrides the collision hooks, so each event is really delivered; "Frame" is a whole runtime frame
//    of one fixed step with those receivers.
//  - RaycastAll: 10,000 all-hit rays of 100 m into the landed scene, through the world and the service.
// "allocs" is heap allocations per iteration; "events" the collision events of the step before timing
// (the same in every variant: the component scenes simulate exactly what the world scene does).

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/testing/AllocationCounter.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"

namespace {

using namespace engine;

constexpr float kDt = 0.02f;
constexpr int kCapsules = 1000;
constexpr int kBoxes = 400;
constexpr int kRays = 10000;
constexpr int kWarmUpSteps = 50;

struct Placement {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 size;  // boxes only
};

struct Layout {
    std::vector<Placement> boxes;
    std::vector<Placement> capsules;
};

// Boxes of 0.8-2 m on a 5 m grid, turned about y; capsules (r 0.4, 1.8 m) 3.2 m up, tilted at random.
const Layout& layout() {
    static const Layout l = [] {
        Layout out;
        std::mt19937 rng(2024);
        std::uniform_real_distribution<float> size(0.8f, 2.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < kBoxes; ++i) {
            const glm::vec3 s(size(rng), size(rng), size(rng));
            const glm::vec3 p(-47.5f + 5.0f * static_cast<float>(i % 20), s.y * 0.5f,
                              -47.5f + 5.0f * static_cast<float>(i / 20));
            out.boxes.push_back({p, glm::angleAxis(unit(rng) * 3.14f, glm::vec3(0, 1, 0)), s});
        }
        for (int i = 0; i < kCapsules; ++i) {
            const glm::vec3 p(-48.0f + 3.1f * static_cast<float>(i % 32), 3.2f,
                              -48.0f + 3.1f * static_cast<float>(i / 32));
            const glm::vec3 axis = glm::normalize(glm::vec3(unit(rng), 0.0f, unit(rng) + 1.5f));
            out.capsules.push_back({p, glm::angleAxis(unit(rng) * 0.6f, axis), glm::vec3(0.0f)});
        }
        return out;
    }();
    return l;
}

physics::WorldSettings awake() {
    physics::WorldSettings s;
    s.sleepLinearVelocity = 0.0f;  // nothing sleeps: every step simulates everything
    s.sleepAngularVelocity = 0.0f;
    return s;
}

// ---- The scene on the world directly ------------------------------------------------------------------

struct WorldScene {
    physics::PhysicsWorld world{awake()};

    WorldScene() {
        physics::ColliderDesc ground;
        ground.shape = physics::ColliderShape::box({1000, 1, 1000});
        ground.localPose.position = {0, -0.5f, 0};
        world.createCollider(ground);
        for (const Placement& b : layout().boxes) {
            physics::ColliderDesc d;
            d.shape = physics::ColliderShape::box(b.size);
            d.localPose = {b.position, glm::normalize(b.rotation)};  // as a node keeps it
            world.createCollider(d);
        }
        for (const Placement& c : layout().capsules) {
            physics::BodyDesc d;
            d.pose = {c.position, glm::normalize(c.rotation)};
            const physics::BodyId id = world.createBody(d);
            physics::ColliderDesc cd;
            cd.shape = physics::ColliderShape::capsule(0.4f, 1.8f);
            world.createCollider(cd, id);
        }
        for (int i = 0; i < kWarmUpSteps; ++i)
            world.step(kDt);
    }
};

// ---- The same scene as components ----------------------------------------------------------------------

/// What game scripts on a mech do with collisions (Health relays them): look at every one.
struct CollisionListener : Component {
    std::size_t seen = 0;
    void onCollisionEnter(const Collision& c) override { seen += c.contactCount(); }
    void onCollisionStay(const Collision& c) override { seen += c.contactCount(); }
    void onCollisionExit(const Collision&) override { ++seen; }
};

struct ComponentScene {
    Runtime rt;
    PhysicsService* physics = nullptr;

    explicit ComponentScene(bool receivers) {
        rt.time().fixedDeltaTime = kDt;
        physics = rt.addService(std::make_unique<PhysicsService>(awake()));
        Scene& scene = rt.activate(std::make_unique<Scene>("Bench"));
        Node* ground = scene.createRoot("Ground");
        ground->setLocalPosition({0, -0.5f, 0});
        ground->setActive(false);
        ground->addComponent<BoxCollider>()->setSize({1000, 1, 1000});
        ground->setActive(true);
        // Each node gets its fields before it goes live, as content loading does: the world then sees the
        // same calls as WorldScene makes and simulates the same scene bit for bit.
        for (const Placement& b : layout().boxes) {
            Node* n = scene.createRoot("Box");
            n->setActive(false);
            n->setLocalPosition(b.position);
            n->setLocalRotation(b.rotation);
            n->addComponent<BoxCollider>()->setSize(b.size);
            n->setActive(true);
        }
        for (const Placement& c : layout().capsules) {
            Node* n = scene.createRoot("Capsule");
            n->setActive(false);
            n->setLocalPosition(c.position);
            n->setLocalRotation(c.rotation);
            n->addComponent<Rigidbody>();
            auto* capsule = n->addComponent<CapsuleCollider>();
            capsule->setRadius(0.4f);
            capsule->setHeight(1.8f);
            if (receivers) n->addComponent<CollisionListener>();
            n->setActive(true);
        }
        for (int i = 0; i < kWarmUpSteps; ++i)
            rt.frame(kDt);
    }
};

void report(benchmark::State& state, std::uint64_t allocationsBefore) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(engine::testing::allocationCount() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
}

// ---- Step ------------------------------------------------------------------------------------------------

void BM_Step_World(benchmark::State& state) {
    WorldScene scene;
    state.counters["events"] = static_cast<double>(scene.world.collisionEvents().size());
    const std::uint64_t before = engine::testing::allocationCount();
    for (auto _ : state)
        scene.world.step(kDt);
    report(state, before);
}

void stepComponents(benchmark::State& state, bool receivers) {
    ComponentScene scene(receivers);
    state.counters["events"] = static_cast<double>(scene.physics->world().collisionEvents().size());
    const std::uint64_t before = engine::testing::allocationCount();
    for (auto _ : state)
        scene.physics->fixedStep(scene.rt, kDt);
    report(state, before);
}

void BM_Step_Components(benchmark::State& state) {
    stepComponents(state, false);
}
void BM_Step_Receivers(benchmark::State& state) {
    stepComponents(state, true);
}

void BM_Frame_Receivers(benchmark::State& state) {
    ComponentScene scene(true);
    const std::uint64_t before = engine::testing::allocationCount();
    for (auto _ : state)
        scene.rt.frame(kDt);
    report(state, before);
}

// ---- Rays ------------------------------------------------------------------------------------------------

struct Rays {
    std::vector<glm::vec3> from, dir;
};

// 100 m rays from 1-30 m up, mostly sideways and downwards, across the scene.
const Rays& rays() {
    static const Rays r = [] {
        Rays out;
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> xz(-60.0f, 60.0f);
        std::uniform_real_distribution<float> h(1.0f, 30.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < kRays; ++i) {
            out.from.push_back({xz(rng), h(rng), xz(rng)});
            out.dir.push_back(glm::normalize(glm::vec3(unit(rng), unit(rng) * 0.6f - 0.4f, unit(rng))));
        }
        return out;
    }();
    return r;
}

void perRay(benchmark::State& state, std::size_t hits) {
    const double rays = static_cast<double>(state.iterations()) * kRays;
    state.counters["per_ray"] =
        benchmark::Counter(rays, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits_per_ray"] = static_cast<double>(hits) / rays;
}

void BM_RaycastAll_World(benchmark::State& state) {
    WorldScene scene;
    const Rays& r = rays();
    std::vector<physics::RaycastHit> hits;
    std::size_t total = 0;
    const std::uint64_t before = engine::testing::allocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            total += scene.world.raycastAll({r.from[i], r.dir[i], 100.0f}, hits, {physics::kAllLayers});
        }
    }
    report(state, before);
    perRay(state, total);
}

void BM_RaycastAll_Components(benchmark::State& state) {
    ComponentScene scene(false);
    const Rays& r = rays();
    std::vector<RaycastHit> hits;
    std::size_t total = 0;
    const std::uint64_t before = engine::testing::allocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            total += scene.physics->raycastAll(r.from[i], r.dir[i], 100.0f, hits, physics::kAllLayers);
        }
    }
    report(state, before);
    perRay(state, total);
}

}  // namespace

BENCHMARK(BM_Step_World)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step_Components)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step_Receivers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame_Receivers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastAll_World)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastAll_Components)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
