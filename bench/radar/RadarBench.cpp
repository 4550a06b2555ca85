// Radar figures: 1000 trackables and 100 trackers of 500 m range in a 2 km city of boxes, one
// frame of tracking with line of sight off and on (heap allocations per steady frame reported),
// and target selection and lead computation per call.

#include <benchmark/benchmark.h>

#include <random>

#include "engine/testing/AllocationCounter.h"
#include "combat/Team.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/WorldSettings.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "radar/RadarTypes.h"
#include "radar/TargetLeader.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"
#include "radar/Tracker.h"

namespace {

using namespace Halden::Skirmish;
using namespace Halden::Skirmish::Radar;

// Owns the runtime and both teams. The scene and tracker pointers only borrow objects that live
// inside the runtime, and trackables and trackers keep the addresses of red and blue, so a City
// has to stay where it was built while they are in use.
struct City {
    engine::Runtime runtime;
    engine::Scene* scene = nullptr;
    Team red, blue;
    std::vector<Tracker*> trackers;
    explicit City(bool lineOfSight, int physicsThreads = 1) {
        registerRadarTypes();
        engine::physics::WorldSettings settings;
        settings.threadCount = physicsThreads;
        runtime.addService(std::make_unique<engine::PhysicsService>(settings));
        scene = &runtime.activate(std::make_unique<engine::Scene>("City"));
        scene->createRoot("Radar")->addComponent<TrackableSceneManager>();
        // The fixed seed gives every City the same layout, so runs with different arguments
        // measure the same positions.
        std::mt19937 random(3);
        std::uniform_real_distribution<float> spot(-1000.0f, 1000.0f);
        for (int x = -1000; x < 1000; x += 100) {  // 400 buildings on a street grid
            for (int z = -1000; z < 1000; z += 100) {
                engine::Node* b = scene->createRoot("Building");
                // Centres run from -950 to 950, and 60 m boxes on a 100 m grid leave 40 m streets.
                // At 40 m high and centred at y = 20 they stand on y = 0, well above the
                // trackables at 2 m and the trackers at 3 m, so they can block a line of sight.
                b->setPosition({x + 50.0f, 20.0f, z + 50.0f});
                b->addComponent<engine::BoxCollider>()->setSize({60, 40, 60});
            }
        }
        for (int i = 0; i < 1000; ++i) {
            engine::Node* n = scene->createRoot("Trackable");
            n->setPosition({spot(random), 2.0f, spot(random)});
            auto* t = n->addComponent<Trackable>();
            // Odd indices are red and even ones blue, 500 each.
            t->team = i % 2 ? &red : &blue;
        }
        for (int i = 0; i < 100; ++i) {
            engine::Node* n = scene->createRoot("Tracker");
            n->setPosition({spot(random), 3.0f, spot(random)});
            auto* t = n->addComponent<Tracker>();
            t->range = 500.0f;
            // Each tracker looks for one team only, so half of the 1000 trackables are candidates.
            // Spread over 4 square km, 500 of them put about 98 within 500 m of a tracker near the
            // middle, and fewer near the edges.
            t->trackableTeams = {i % 2 ? &blue : &red};
            t->lineOfSight = lineOfSight;
            trackers.push_back(t);
        }
        for (int i = 0; i < 3; ++i)
            runtime.frame(1.0f / 60.0f);
        for (int i = 0; i < 60; ++i)  // a second of tracking: every line-of-sight pair on its schedule
            trackingFrame();
    }

    /// One frame of tracking alone: every tracker refreshes, then the clock moves on a frame.
    void trackingFrame() {
        for (Tracker* t : trackers)
            t->UpdateTrackedTargetsList();
        // Nothing else moves the clock here, since runtime.frame is not called; without these two
        // lines every pass would see the same frame number and time.
        runtime.time().frameCount++;
        runtime.time().time += 1.0 / 60.0;
    }
};

// Arguments: line of sight (0 or 1), threads running the batched rays.
void BM_TrackingFrame(benchmark::State& state) {
    City city(state.range(0) != 0, static_cast<int>(state.range(1)));
    std::size_t tracked = 0;
    // Read after the city is built and warmed up, so setup allocations stay out of the per-frame
    // figure.
    const std::uint64_t before = engine::testing::allocationCount();
    std::int64_t frames = 0;
    for (auto _ : state) {
        city.trackingFrame();
        ++frames;
    }
    // Taken once after the timed loop, so the figure describes the last frame and is no average
    // over the run.
    for (Tracker* t : city.trackers)
        tracked += t->targets.size();
    state.counters["allocs/frame"] =
        static_cast<double>(engine::testing::allocationCount() - before) / static_cast<double>(frames);
    // The divisor is the number of trackers City creates and has to change with it.
    state.counters["targets/tracker"] = static_cast<double>(tracked) / 100.0;
    state.SetLabel(state.range(0) ? "line of sight on" : "line of sight off");
}
// The first two runs differ only in line of sight, the last two only in thread count.
BENCHMARK(BM_TrackingFrame)->Args({0, 1})->Args({1, 1})->Args({1, 4})->Unit(benchmark::kMillisecond);

void BM_SelectFrontAndNearest(benchmark::State& state) {
    City city(false);
    engine::Node* n = city.scene->createRoot("Selector");
    auto* s = n->addComponent<TargetSelector>();
    s->selectableTeams = {&city.red, &city.blue};
    s->selectableTypes = {TrackableType::Ship};
    // The first tracker has index 0 and tracks red, so the candidates are all red although both
    // teams are selectable. They come from the warm-up frames, with line of sight off.
    for (const auto& t : city.trackers.front()->targets)
        s->trackables.push_back(t);
    // One iteration makes both calls, so the reported time is for the pair.
    for (auto _ : state) {
        benchmark::DoNotOptimize(s->GetFrontMostTarget());
        s->SelectNearest();
    }
    state.counters["candidates"] = static_cast<double>(s->trackables.size());
}
BENCHMARK(BM_SelectFrontAndNearest)->Unit(benchmark::kMicrosecond);

void BM_GetLeadPosition(benchmark::State& state) {
    glm::vec3 p{0, 0, 100};
    for (auto _ : state) {
        // Shifting the input by 1 mm per pass keeps the compiler from computing the result once
        // and reusing it.
        p.x += 1e-3f;
        benchmark::DoNotOptimize(TargetLeader::GetLeadPosition({}, 300.0f, p, {10, 0, 4}));
    }
}
BENCHMARK(BM_GetLeadPosition);

}  // namespace

BENCHMARK_MAIN();
