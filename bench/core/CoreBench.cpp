// Engine core figures: per-frame cost of components, event dispatch, template copies and scene
// loading, with heap allocations per steady-state frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/testing/AllocationCounter.h"
#include "combat/CombatTypes.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

using namespace engine;

// A component with almost no work in its update, so the frame figure shows the engine's cost per
// component. The described field lets the JSON written by writeContent set "angle".
struct Spinner : Component {
    float angle = 0.0f;
    void update() override { angle += 1.0f; }
    static void describe(Schema<Spinner>& s) { s.field("angle", &Spinner::angle); }
};

// A listener for the event benchmark. It is added from code and never named in content, so it is
// not registered.
struct Target : Component {
    int hits = 0;
    void hit(int amount) { hits += amount; }
};

// Content refers to "Spinner" by name, so this must run before a template or scene that uses it is
// loaded. The flag is needed because several benchmarks call it, and the library may run one
// benchmark function more than once.
void registerTypes() {
    static bool done = false;
    if (!done) TypeRegistry::instance().registerComponent<Spinner>("Spinner");
    done = true;
}

void BM_FrameOfTrivialComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("Bench"));
    for (int i = 0; i < count; ++i)
        scene.createRoot("N")->addComponent<Spinner>();
    for (int i = 0; i < 10; ++i)
        rt.frame(1.0f / 60.0f);  // warm up: starts, list growth
    const std::uint64_t before = engine::testing::allocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        rt.frame(1.0f / 60.0f);
        ++frames;
    }
    const double allocs = double(engine::testing::allocationCount() - before) / double(frames);
    state.counters["allocs_per_frame"] = allocs;
    // Elapsed time / (frames * count): a frame of 50 microseconds with 10000 components reads as 5
    // ns.
    state.counters["ns_per_component"] =
        benchmark::Counter(double(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfTrivialComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_EventDispatch(benchmark::State& state) {
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("Bench"));
    Event<int> ev;
    for (int i = 0; i < state.range(0); ++i)
        ev.add(scene.createRoot("L")->addComponent<Target>(), &Target::hit);
    // Read after the listeners are added, so the cost of subscribing is left out. There is no
    // warm-up, so whatever the first invoke allocates is counted.
    const std::uint64_t before = engine::testing::allocationCount();
    for (auto _ : state)
        ev.invoke(1);
    state.counters["allocs_per_invoke"] =
        double(engine::testing::allocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_EventDispatch)->Arg(1)->Arg(10)->Arg(100);

// Writes the template "mech" and the scene "Big" under the system's temporary folder and returns
// the root to open a ContentLibrary on. Later calls overwrite the same files. Each ofstream is a
// temporary that closes at the end of its statement, so the files are complete when the function
// returns.
std::filesystem::path writeContent() {
    const auto root = std::filesystem::temp_directory_path() / "ironstride-core-bench";
    std::filesystem::create_directories(root / "templates");
    std::filesystem::create_directories(root / "scenes");
    // A 50-node template: a root with 7 branches of 7 leaves, each with a component.
    nlohmann::json t = {{"name", "Mech"}, {"components", {{{"type", "Spinner"}}}}};
    for (int b = 0; b < 7; ++b) {
        nlohmann::json branch = {{"name", "B" + std::to_string(b)}, {"components", {{{"type", "Spinner"}}}}};
        // Six leaves per branch make the 50 nodes: 1 root + 7 * (1 branch + 6 leaves).
        for (int l = 0; l < 6; ++l) {
            branch["children"].push_back({{"name", "L" + std::to_string(l)},
                                          {"position", {l, 0, b}},
                                          {"components", {{{"type", "Spinner"}, {"angle", l}}}}});
        }
        // "children" does not exist at first; push_back turns the null value into an array.
        t["children"].push_back(branch);
    }
    std::ofstream(root / "templates" / "mech.json") << t.dump();
    nlohmann::json scene = {{"nodes", nlohmann::json::array()}};
    for (int i = 0; i < 5000; ++i) {
        scene["nodes"].push_back({{"name", "N" + std::to_string(i)},
                                  {"position", {i, 0, 0}},
                                  {"rotation", {0, i % 360, 0}},
                                  {"components", {{{"type", "Spinner"}, {"angle", i}}}}});
    }
    std::ofstream(root / "scenes" / "Big.json") << scene.dump();
    return root;
}

/// Times copies of a template and counts heap allocations per copy. Copies are destroyed in
/// untimed batches, so the timer's own pause cost stays out of the figure.
void measureCopies(benchmark::State& state, Runtime& rt, const Template& t) {
    constexpr std::size_t kBatch = 256;
    std::vector<Node*> copies;
    // Room for a whole batch, so that push_back inside the counted stretch never allocates and the
    // figure belongs to instantiate alone.
    copies.reserve(kBatch);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = engine::testing::allocationCount();
        copies.push_back(instantiate(t, {0, 0, 0}, glm::quat(1, 0, 0, 0)));
        // Sums the difference per copy instead of taking one over the loop, which keeps
        // allocations made while destroying a batch out of the result.
        allocations += engine::testing::allocationCount() - before;
        if (copies.size() == kBatch) {
            state.PauseTiming();
            for (Node* n : copies)
                n->destroy();
            // No frame runs in this loop, so the pending destroys are carried out by hand before
            // the pointers are dropped.
            rt.flushDestroys();
            copies.clear();
            state.ResumeTiming();
        }
    }
    // Clears the last, partly filled batch: 800 iterations make three batches of 256 and leave 32
    // copies here.
    for (Node* n : copies)
        n->destroy();
    rt.flushDestroys();
    state.counters["allocs_per_copy"] = double(allocations) / double(state.iterations());
}

void BM_InstantiateTemplate50Nodes(benchmark::State& state) {
    registerTypes();
    ContentLibrary library(writeContent());
    ContentLibrary::setCurrent(&library);
    Runtime rt;
    rt.activate(std::make_unique<Scene>("Bench"));
    std::string error;
    const Template* t = library.findTemplate("mech", error);
    measureCopies(state, rt, *t);
    // The current library is a pointer to the local variable above, so it is reset before that
    // variable goes out of scope.
    ContentLibrary::setCurrent(nullptr);
}
BENCHMARK(BM_InstantiateTemplate50Nodes)->Unit(benchmark::kMicrosecond);

/// The game's own 2-node gun module (a module, a pool, a receiver and a damage source).
void BM_InstantiateGunModule(benchmark::State& state) {
    // The template comes from the game's own content folder, and its component types must be
    // registered before it is looked up.
    Halden::Skirmish::registerCombatTypes();
    ContentLibrary library(ContentLibrary::defaultRoot());
    ContentLibrary::setCurrent(&library);
    Runtime rt;
    rt.activate(std::make_unique<Scene>("Bench"));
    std::string error;
    const Template* t = library.findTemplate("combat/gun_module", error);
    if (!t) {
        state.SkipWithError(error.c_str());
        // The early return needs the same reset as the normal end, or the pointer would outlast
        // the library.
        ContentLibrary::setCurrent(nullptr);
        return;
    }
    measureCopies(state, rt, *t);
    ContentLibrary::setCurrent(nullptr);
}
BENCHMARK(BM_InstantiateGunModule)->Unit(benchmark::kMicrosecond);

// Writing the files and registering the scenes happen once before the loop, so the time covers
// loadScene alone. The scene is flat: 5000 root nodes, each with its own position and angle and
// one Spinner.
void BM_LoadScene5000Nodes(benchmark::State& state) {
    registerTypes();
    ContentLibrary library(writeContent());
    ContentLibrary::setCurrent(&library);
    Runtime rt;
    // Makes the library's scenes known to the runtime, so that loadScene can find "Big" by name.
    library.registerScenes(rt);
    for (auto _ : state) {
        if (!rt.loadScene("Big")) state.SkipWithError("scene failed to load");
    }
    ContentLibrary::setCurrent(nullptr);
}
BENCHMARK(BM_LoadScene5000Nodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
