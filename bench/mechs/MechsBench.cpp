// 100 walking robots on a city ground: microseconds per mech per frame with the whole frame
// (physics world step included) and with only the mechs' own work (motor, gimbal, followers, leg
// animator and sounds, ground probes included; world step excluded), and heap allocations per
// steady frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/Registration.h"
#include "combat/pooling/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/scene/MeshCollider.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/testing/Harness.h"
#include "mechs/MechControllerAnimated.h"
#include "mechs/MechYardPilot.h"
#include "radar/TrackableSceneManager.h"

namespace {

using namespace Halden::Skirmish;

constexpr int kMechs = 100;
constexpr int kWarmUpFrames = 1200;

struct City {
    engine::testing::Harness harness;
    std::vector<MechControllerAnimated*> mechs;
    std::vector<MechYardPilot*> pilots;
    std::vector<engine::anim::Animator*> animators;

    City() {
        app::registerAllTypes();
        engine::Scene& scene = harness.runtime().activate(std::make_unique<engine::Scene>("City"));
        // The register of radar targets and the pool manager every gameplay scene has: the robots'
        // trackers and weapons work with them.
        scene.createRoot("Radar")->addComponent<Radar::TrackableSceneManager>();
        scene.createRoot("Pools")->addComponent<Halden::Pooling::PoolManager>();
        scene.createRoot("Ground")->addComponent<engine::MeshCollider>()->setShape(
            engine::MeshColliderShape::Plane, glm::vec3(600.0f, 0.0f, 600.0f));
        const char* robots[] = {"robots/scout", "robots/brawler", "robots/heavy", "robots/skirmisher",
                                "robots/artillery"};
        std::string error;
        for (int i = 0; i < kMechs; ++i) {
            const engine::Template* t = harness.content().findTemplate(robots[i % 5], error);
            const glm::vec3 at{(i % 10) * 24.0f - 108.0f, 0.0f, (i / 10) * 24.0f - 108.0f};
            engine::Node* robot = engine::instantiate(*t, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            auto* mech = robot->getComponent<MechControllerAnimated>();
            auto* pilot = robot->addComponent<MechYardPilot>();
            pilot->mech = mech;
            pilot->forward = 1.0f;
            pilot->airForward = 1.0f;
            pilot->turn = 0.8f + 0.01f * static_cast<float>(i % 7);
            pilot->run = i % 3 == 0;
            mechs.push_back(mech);
            pilots.push_back(pilot);
            animators.push_back(robot->getComponent<engine::anim::Animator>());
        }
        // Long enough for every contact list and buffer to have grown to its steady size.
        harness.step(kWarmUpFrames);
    }

    /// The mechs' own work of one frame with one physics step, without the world step.
    void mechWork() {
        for (std::size_t i = 0; i < mechs.size(); ++i) {
            pilots[i]->update();
            mechs[i]->physicsStep();
            mechs[i]->update();
            animators[i]->advance(1.0f / 60.0f);
            mechs[i]->afterUpdate();
        }
    }
};

City& city() {
    static City c;
    return c;
}

void BM_MechsWholeFrame(benchmark::State& state) {
    City& c = city();
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        c.harness.audio().clearRecords();  // the null device's journal of plays, a test aid
        const std::uint64_t before = engine::testing::allocationCount();
        c.harness.step(1);
        allocations += engine::testing::allocationCount() - before;
        ++frames;
    }
    state.counters["us_per_mech"] = benchmark::Counter(
        static_cast<double>(frames) * kMechs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_MechsOwnWork(benchmark::State& state) {
    City& c = city();
    std::uint64_t allocations = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        c.harness.audio().clearRecords();
        const std::uint64_t before = engine::testing::allocationCount();
        c.mechWork();
        allocations += engine::testing::allocationCount() - before;
        ++frames;
    }
    state.counters["us_per_mech"] = benchmark::Counter(
        static_cast<double>(frames) * kMechs, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

BENCHMARK(BM_MechsWholeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MechsOwnWork)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
