// Whole-game workloads, headless: frames of the real scenes with every service running (null
// renderer describing the full frame, null audio, input, UI), with heap allocations per frame.

#include <benchmark/benchmark.h>

#include "app/Registration.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/scene/RenderService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiService.h"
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
    const std::uint64_t before = engine::testing::allocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        h.step();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(engine::testing::allocationCount() - before) / double(frames);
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

// The gameplay scene with `range(0)` extra nodes that neither render nor take part in the UI (a
// few levels deep, each with a plain component): the cost of describing a frame and of a UI hit
// test must not grow with them.
struct InertScene {
    engine::testing::Harness h;
    engine::render::RenderService* render = nullptr;

    explicit InertScene(int inertNodes) {
        app::registerAllTypes();
        engine::log::setLevel(engine::log::Level::Warn);
        render = h.runtime().addService(std::make_unique<engine::render::RenderService>(
            std::make_unique<engine::render::NullRenderDevice>(), nullptr));
        ZN_SaveData::Instance().CurrentLevel = 2;
        ok = h.load("ZN_Gameplay");
        engine::Scene* scene = h.runtime().activeScene();
        // Trees of ten: a root with three children of two children each.
        for (int i = 0; ok && i < inertNodes / 10; ++i) {
            engine::Node* root = scene->createRoot("Inert");
            root->addComponent<engine::Component>();
            for (int k = 0; k < 3; ++k) {
                engine::Node* branch = root->createChild("Branch");
                branch->addComponent<engine::Component>();
                for (int l = 0; l < 2; ++l)
                    branch->createChild("Leaf")->addComponent<engine::Component>();
            }
        }
        h.step(60);
    }
    bool ok = false;
};

void BM_GameplayDescribeWithInertNodes(benchmark::State& state) {
    InertScene s(static_cast<int>(state.range(0)));
    if (!s.ok) return state.SkipWithError("scene failed to load");
    engine::render::FrameDescription frame;
    for (auto _ : state) {
        s.render->describe(s.h.runtime(), frame);
        benchmark::DoNotOptimize(frame.items.size());
    }
    state.counters["items"] = double(frame.items.size());
    state.counters["ui_quads"] = double(frame.ui.size());
}
BENCHMARK(BM_GameplayDescribeWithInertNodes)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_GameplayUiHitTestWithInertNodes(benchmark::State& state) {
    InertScene s(static_cast<int>(state.range(0)));
    if (!s.ok) return state.SkipWithError("scene failed to load");
    auto* ui = s.h.runtime().service<engine::ui::UiService>();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui->system().hitTest(s.h.runtime(), {640.0f, 360.0f}));
}
BENCHMARK(BM_GameplayUiHitTestWithInertNodes)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_GameplayFrameWithInertNodes(benchmark::State& state) {
    InertScene s(static_cast<int>(state.range(0)));
    if (!s.ok) return state.SkipWithError("scene failed to load");
    for (auto _ : state)
        s.h.step();
}
BENCHMARK(BM_GameplayFrameWithInertNodes)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
