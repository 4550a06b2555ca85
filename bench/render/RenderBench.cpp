// Frame cost of the forward renderer: 2000 lit cubes at 1280x720 drawn offscreen (Mesa's software
// rasteriser when there is no GPU), instanced or one call per cube, with and without the shadow
// map. Counters report draw calls and our own heap allocations per frame (operator new only; the
// driver's mallocs are not ours).

// Counting operator new over malloc and free is deliberate here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "engine/render/GlRenderDevice.h"
#include "engine/render/Meshes.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Window.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine::render {
namespace {

constexpr int kCubes = 2000;

// A 50 x 40 field of cubes seen from above and behind, all inside the view, on a ground plane.
void fillScene(FrameDescription& frame, MeshHandle cube, MeshHandle ground, bool shadows) {
    frame.clear();
    CameraView& camera = frame.cameras.emplace_back();
    const glm::vec3 eye(0, 45, -60);
    camera.view = viewMatrix(eye, lookRotation(glm::vec3(0, 0, 10) - eye));
    camera.projection = perspective(60.0f, 1280.0f / 720.0f, 0.5f, 400.0f);
    camera.clearColour = {0.4f, 0.6f, 0.9f, 1};
    camera.shadows = shadows;
    frame.light.direction = {0.4f, -1.0f, 0.3f};
    DrawItem& floor = frame.items.emplace_back();
    floor.mesh = ground;
    floor.material.baseColour = {0.5f, 0.6f, 0.4f, 1};
    for (int i = 0; i < kCubes; ++i) {
        const int x = i % 50, z = i / 50;
        DrawItem& item = frame.items.emplace_back();
        item.mesh = cube;
        item.model = glm::rotate(glm::translate(glm::mat4(1.0f), {x * 2.0f - 49.0f, 0.5f, z * 2.0f - 30.0f}),
                                 0.1f * static_cast<float>(i), glm::vec3(0, 1, 0));
        item.material.baseColour = {0.3f + 0.7f * (x / 49.0f), 0.3f, 0.3f + 0.7f * (z / 39.0f), 1};
    }
}

struct GlFixture {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderDevice> device;
    MeshHandle cube, ground;

    GlFixture() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.hidden = true;
        settings.vsync = false;
        settings.highDpi = false;
        std::string error;
        window = Window::create(settings, error);
        if (window) device = GlRenderDevice::create(*window, error);
        if (!device) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            std::exit(1);
        }
        std::printf("render_bench: %s\n", window->contextDescription().c_str());
        cube = device->createMesh(meshes::box());
        ground = device->createMesh(meshes::plane(200, 200));
    }
};

GlFixture& gl() {
    static GlFixture fixture;
    return fixture;
}

// Arguments: instancing (0/1), shadows (0/1). Tier 2: 1024 shadow map, no MSAA, full resolution.
void BM_GlFrame2000Cubes(benchmark::State& state) {
    GlFixture& f = gl();
    const bool instancing = state.range(0) != 0;
    const bool shadows = state.range(1) != 0;
    f.device->applyQuality(2);
    f.device->setInstancing(instancing);
    FrameDescription frame;
    fillScene(frame, f.cube, f.ground, shadows);
    for (int i = 0; i < 3; ++i)
        f.device->render(frame);  // warm up buffers and shader variants
    f.device->finish();
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        f.device->render(frame);
        f.device->finish();
        allocated += allocations.load() - before;
    }
    const RenderStats& s = f.device->stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["items_drawn"] = s.itemsDrawn;
    state.counters["shadow_casters"] = s.shadowCasters;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GlFrame2000Cubes)
    ->ArgNames({"instancing", "shadows"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The CPU side alone: refilling the frame description and submitting it to the null device.
void BM_FillAndSubmitNull2000Cubes(benchmark::State& state) {
    NullRenderDevice device;
    const MeshHandle cube = device.createMesh(meshes::box());
    const MeshHandle ground = device.createMesh(meshes::plane(200, 200));
    FrameDescription frame;
    fillScene(frame, cube, ground, true);
    device.render(frame);
    long allocated = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        fillScene(frame, cube, ground, true);
        device.render(frame);
        allocated += allocations.load() - before;
        benchmark::DoNotOptimize(device.stats().itemsDrawn);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FillAndSubmitNull2000Cubes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine::render

BENCHMARK_MAIN();
