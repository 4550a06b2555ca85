// Whole-game workloads, headless: frames of the real scenes with every service running (null
// renderer describing the full frame, null audio, input, UI), with heap allocations per frame.

#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "bench/common/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/scene/RenderService.h"
#include "engine/testing/Harness.h"
#include "shell/ZN_SaveData.h"

namespace {

void runScene(benchmark::State& state, const char* scene, int level) {
    app::registerAllTypes();
    engine::log::setLevel(engine::log::Level::Warn);
    engine::testing::Harness h;
    h.runtime().addService(std::make_unique<engine::render::RenderService>(
        std::make_unique<engine::render::NullRenderDevice>(), nullptr));
    ZN_SaveData::Instance().CurrentLevel = level;
    if (!h.load(scene)) {
        state.SkipWithError("scene failed to load");
        return;
    }
    h.step(120);  // warm up: starts, first timers, buffers grown
    const std::uint64_t before = bench::allocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        h.step();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::allocationCount() - before) / double(frames);
}

void BM_GameplayFrame(benchmark::State& state) {
    runScene(state, "ZN_Gameplay", 2);
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrame(benchmark::State& state) {
    runScene(state, "ZN_MainMenu", 1);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_DemoFrame(benchmark::State& state) {
    runScene(state, "Demo", 1);
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
