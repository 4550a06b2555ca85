// The whole game fighting headless: N robots of the real templates (10, 50, 100, 1000) on two
// teams in the gameplay city, every one driven by its AI, with the physics world's batched queries
// on 1 or 2 threads; 3000 frames of 1/60 s after a warm-up (fewer for 1000 robots, whose frames
// are long). Reports milliseconds per frame, frames per second and heap allocations per steady
// frame, line-of-sight rays per frame and the cost per robot; then a further profiled stretch splits the
// frame into physics, AI, weapons, radar, animation, the mechs' motors and the rest of the engine (ms per
// frame, with the profiler's own cost of one clock read per hook call spread over the parts). Arguments:
// robots, physics threads.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/battle/FrameBreakdown.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/testing/AllocationCounter.h"
#include "radar/TrackableSceneManager.h"
#include "tests/battle/support/BattleArena.h"

namespace {

constexpr int kWarmUpFrames = 1800;  // until the pools of shots and effects have grown to the fight's needs
constexpr int kMeasuredFrames = 3000;
constexpr int kProfiledFrames = 600;
// A crowd this large or more runs a tenth of the frames.
constexpr int kCrowd = 500;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::uint64_t sightRays(engine::Runtime& runtime) {
    const auto* radar = runtime.singleIfAny<Halden::Skirmish::Radar::TrackableSceneManager>();
    return radar ? radar->SightRaysCast() : 0;
}

void BM_Battle(benchmark::State& state) {
    engine::log::setLevel(engine::log::Level::Error);
    const int mechs = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    const int scale = mechs >= kCrowd ? 10 : 1;
    const int measuredFrames = kMeasuredFrames / scale;
    const int profiledFrames = kProfiledFrames / scale;
    for (auto _ : state) {
        state.PauseTiming();
        battle::BattleArena arena({.mechs = mechs, .seed = 5, .physicsThreads = threads});
        arena.step(kWarmUpFrames / scale);
        state.ResumeTiming();

        std::uint64_t allocations = 0;
        const std::uint64_t raysBefore = sightRays(arena.runtime());
        const Clock::time_point start = Clock::now();
        for (int f = 0; f < measuredFrames; ++f) {
            arena.harness().audio().clearRecords();  // the null device's journal of plays, a test aid
            const std::uint64_t before = engine::testing::allocationCount();
            arena.step(1);
            allocations += engine::testing::allocationCount() - before;
        }
        const double seconds = secondsSince(start);
        const std::uint64_t rays = sightRays(arena.runtime()) - raysBefore;

        state.PauseTiming();
        battle::FrameBreakdown breakdown(arena.runtime());
        for (int f = 0; f < profiledFrames; ++f) {
            arena.harness().audio().clearRecords();
            const Clock::time_point frameStart = Clock::now();
            arena.step(1);
            breakdown.addFrame(secondsSince(frameStart));
        }
        const auto parts = breakdown.seconds();
        for (std::size_t p = 0; p < battle::kPartCount; ++p) {
            state.counters[std::string(battle::partName(static_cast<battle::Part>(p))) + "_ms"] =
                parts[p] * 1e3 / profiledFrames;
        }
        state.counters["ms_per_frame"] = seconds * 1e3 / measuredFrames;
        state.counters["us_per_robot"] = seconds * 1e6 / measuredFrames / mechs;
        state.counters["sight_rays_per_frame"] = static_cast<double>(rays) / measuredFrames;
        state.counters["fps"] = measuredFrames / seconds;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / measuredFrames;
        state.counters["shots"] = static_cast<double>(arena.shotsFired());
        state.counters["damage"] = arena.damageTaken();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Battle)
    ->ArgsProduct({{10, 50, 100, 1000}, {1, 2}})
    ->ArgNames({"robots", "threads"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
