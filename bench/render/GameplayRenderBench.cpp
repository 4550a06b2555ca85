// The gameplay scene drawn through the OpenGL device at 1280x720 with the SDL offscreen driver
// (Mesa's software rasteriser when there is no GPU), at each quality tier: frame time with the
// whole game running headless, and the device's draw calls and triangles per frame. Also the time
// to load the gameplay scene and set its level up (the first frame), on the null device.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Window.h"
#include "engine/render/scene/RenderService.h"
#include "engine/testing/Harness.h"
#include "shell/ZN_SaveData.h"

namespace {

std::unique_ptr<engine::render::Window> openWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::render::WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.hidden = true;
    settings.vsync = false;
    settings.highDpi = false;
    std::string error;
    auto window = engine::render::Window::create(settings, error);
    if (!window) {
        std::fprintf(stderr, "render_gameplay_bench: %s\n", error.c_str());
        std::exit(1);
    }
    return window;
}

void BM_GlGameplayFrame(benchmark::State& state) {
    app::registerAllTypes();
    engine::log::setLevel(engine::log::Level::Warn);
    static auto window = openWindow();
    engine::testing::Harness h;
    std::string error;
    auto device = engine::render::GlRenderDevice::create(*window, error);
    if (!device) return state.SkipWithError(error.c_str());
    auto* render = h.runtime().addService(
        std::make_unique<engine::render::RenderService>(std::move(device), window.get()));
    render->setQuality(static_cast<int>(state.range(0)));
    ZN_SaveData::Instance().CurrentLevel = 2;
    if (!h.load("ZN_Gameplay")) return state.SkipWithError("scene failed to load");
    h.step(30);
    for (auto _ : state) {
        h.step();
        static_cast<engine::render::GlRenderDevice&>(render->device()).finish();
    }
    const auto& s = render->device().stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["items_drawn"] = s.itemsDrawn;
    state.counters["shadow_casters"] = s.shadowCasters;
}
BENCHMARK(BM_GlGameplayFrame)
    ->ArgName("quality")
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GameplaySceneLoad(benchmark::State& state) {
    app::registerAllTypes();
    engine::log::setLevel(engine::log::Level::Warn);
    for (auto _ : state) {
        engine::testing::Harness h;
        ZN_SaveData::Instance().CurrentLevel = static_cast<int>(state.range(0));
        if (!h.load("ZN_Gameplay")) return state.SkipWithError("scene failed to load");
        h.step();
    }
}
BENCHMARK(BM_GameplaySceneLoad)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
