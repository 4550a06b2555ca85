// Building the navigation meshes of the gameplay levels from their static colliders, and the cost of
// a path query across the city on them.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/SceneGeometry.h"
#include "engine/testing/Harness.h"
#include "shell/ZN_SaveData.h"

namespace {

using engine::nav::AgentKind;

/// The static geometry of gameplay level `level`, as the navigation service gathers it.
bool levelGeometry(int level, engine::nav::NavGeometry& out) {
    app::registerAllTypes();
    engine::log::setLevel(engine::log::Level::Warn);
    // The harness and its colliders die when this function returns; callers go on to use `out`
    // alone.
    engine::testing::Harness h;
    // The level is read from this singleton, so it must be set before the scene is loaded.
    ZN_SaveData::Instance().CurrentLevel = level;
    if (!h.load("ZN_Gameplay")) return false;
    h.step();
    std::vector<engine::Collider*> colliders;
    engine::nav::collectStaticColliders(h.runtime(), colliders);
    engine::nav::addColliders(colliders, out);
    // A scene that loads but yields no static geometry also counts as a failure.
    return !out.empty();
}

// BENCHMARK_CAPTURE binds `kind`, and the level comes from range(0). The geometry is gathered
// once, outside the timed loop.
void BM_BuildLevelMesh(benchmark::State& state, AgentKind kind) {
    engine::nav::NavGeometry geometry;
    if (!levelGeometry(static_cast<int>(state.range(0)), geometry)) {
        state.SkipWithError("level failed to load");
        return;
    }
    std::size_t polygons = 0;
    for (auto _ : state) {
        std::string error;
        auto mesh = engine::nav::NavMesh::build(geometry, kind, "bench", error);
        if (!mesh) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The input is the same in each iteration, so the last count stands for all of them.
        polygons = mesh->polygonCount();
    }
    state.counters["triangles"] = static_cast<double>(geometry.triangleCount());
    state.counters["polygons"] = static_cast<double>(polygons);
}
// DenseRange includes both ends, so levels 0 to 5 give six runs.
BENCHMARK_CAPTURE(BM_BuildLevelMesh, pedestrian, AgentKind::Pedestrian)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildLevelMesh, mech, AgentKind::Mech)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// Builds the mesh once and times the query alone.
void BM_PathAcrossTheCity(benchmark::State& state) {
    engine::nav::NavGeometry geometry;
    if (!levelGeometry(2, geometry)) {
        state.SkipWithError("level failed to load");
        return;
    }
    std::string error;
    auto mesh = engine::nav::NavMesh::build(geometry, AgentKind::Mech, "bench", error);
    if (!mesh) {
        state.SkipWithError(error.c_str());
        return;
    }
    // A fixed buffer for the path's corners, reused by each query, so the caller allocates nothing
    // in the loop.
    std::array<glm::vec3, 64> corners;
    for (auto _ : state) {
        // The endpoints are 140 apart in x and 120 in z, about 184 in a straight line.
        const auto path = mesh->findPath({-70.0f, 0.0f, -60.0f}, {70.0f, 0.0f, 60.0f}, corners);
        benchmark::DoNotOptimize(path.count);
    }
}
BENCHMARK(BM_PathAcrossTheCity)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
