// Animation figures: a crowd of animators (3-state machines, 10-bone clips, blends happening all
// the time) updated per frame with heap allocations per steady-state frame, and the cost of one
// curve and one gradient evaluation.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/testing/AllocationCounter.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Gradient.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace {

using namespace engine;
using namespace engine::anim;

// Shared by the clips' tracks and the node chains built in BM_AnimatorCrowdFrame, so that each
// track path has a node to match.
constexpr int kBones = 10;

// A clip keying every bone's position and Euler rotation with five keys each.
nlohmann::json legClip(const std::string& name, float length, float amplitude) {
    nlohmann::json tracks = nlohmann::json::array();
    for (int b = 0; b < kBones; ++b) {
        nlohmann::json pos = nlohmann::json::array();
        nlohmann::json rot = nlohmann::json::array();
        for (int k = 0; k <= 4; ++k) {
            // Spreads the keys evenly with both ends included: a clip of length 2 gets keys at 0,
            // 0.5, 1, 1.5 and 2.
            const float t = length * float(k) / 4.0f;
            // Each key is a quarter turn of the sine further on, so key 4 comes back to the value
            // of key 0 and the loop closes without a jump. The bone index shifts the phase, so the
            // bones move differently.
            const float s = std::sin(float(k) * 1.5707964f + float(b));
            pos.push_back({t, {0.0f, 0.1f * amplitude * s, 0.2f * float(b)}});
            rot.push_back({t, {amplitude * 20.0f * s, 0.0f, amplitude * 5.0f * s}});
        }
        // Builds the path from the node below the animator down to the bone: b = 2 gives
        // "B0/B1/B2". The nodes are chained under the same names in BM_AnimatorCrowdFrame.
        std::string path = "B0";
        for (int i = 1; i <= b; ++i)
            path.append("/B").append(std::to_string(i));
        tracks.push_back({{"path", path}, {"position", pos}, {"rotation", rot}});
    }
    return {{"name", name}, {"length", length}, {"loop", true}, {"tracks", tracks}};
}

// Idle and Walk switch around Forward 0.1, Walk and Run around 0.6, each with a blend duration of
// 0.2. Idle and Run have no direct link, so a mech passes through Walk in both directions. Walk
// alone takes its speed from Pace. If the description does not compile, the first error is logged
// and the null result goes to the caller, which must check it.
ControllerPtr crowdController() {
    const nlohmann::json forward = {{"parameter", "Forward"}};
    auto cond = [](const char* mode, float threshold) {
        return nlohmann::json{{"parameter", "Forward"}, {"mode", mode}, {"threshold", threshold}};
    };
    nlohmann::json j = {
        {"parameters",
         {{{"name", "Forward"}, {"type", "Float"}}, {{"name", "Pace"}, {"type", "Float"}, {"default", 1}}}},
        {"clips", {legClip("Idle", 2.0f, 0.2f), legClip("Walk", 1.0f, 1.0f), legClip("Run", 0.6f, 1.5f)}},
        {"states",
         {{{"name", "Idle"},
           {"clip", "Idle"},
           {"transitions", {{{"to", "Walk"}, {"duration", 0.2}, {"conditions", {cond("Greater", 0.1f)}}}}}},
          {{"name", "Walk"},
           {"clip", "Walk"},
           {"speedParameter", "Pace"},
           {"transitions",
            {{{"to", "Run"}, {"duration", 0.2}, {"conditions", {cond("Greater", 0.6f)}}},
             {{"to", "Idle"}, {"duration", 0.2}, {"conditions", {cond("Less", 0.1f)}}}}}},
          {{"name", "Run"},
           {"clip", "Run"},
           {"transitions", {{{"to", "Walk"}, {"duration", 0.2}, {"conditions", {cond("Less", 0.6f)}}}}}}}}};
    std::vector<std::string> errors;
    ControllerPtr c = AnimatorController::fromJson(j, errors);
    if (!c) log::error("bench controller: {}", errors.front());
    return c;
}

void BM_AnimatorCrowdFrame(benchmark::State& state) {
    registerAnimTypes();
    const int count = static_cast<int>(state.range(0));
    const ControllerPtr controller = crowdController();
    if (!controller) return state.SkipWithError("controller failed to compile");
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("Crowd"));
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        Node* root = scene.createRoot(std::string("Mech").append(std::to_string(i)));
        Node* bone = root;
        // Each bone becomes the child of the one before, giving a single chain ten deep rather
        // than ten siblings.
        for (int b = 0; b < kBones; ++b)
            bone = bone->createChild(std::string("B").append(std::to_string(b)));
        auto* a = root->addComponent<Animator>();
        a->setController(controller);
        animators.push_back(a);
    }
    const float dt = 1.0f / 60.0f;
    double clock = 0.0;
    std::uint64_t transitions = 0;
    auto drive = [&] {
        clock += dt;
        for (int i = 0; i < count; ++i) {
            // Each mech speeds up and slows down on its own phase: idle, walk and run in turn.
            const float forward = 0.5f + 0.5f * std::sin(float(clock) * 0.7f + float(i));
            // Forward swings between 0 and 1 and so crosses both thresholds of the controller; one
            // cycle takes about 9 seconds of game time (2 pi / 0.7). Pace follows it between 0.5
            // and 1.5.
            animators[static_cast<std::size_t>(i)]->setFloat("Forward", forward);
            animators[static_cast<std::size_t>(i)]->setFloat("Pace", 0.5f + forward);
            // Read before the frame runs, so it counts the blends left by the previous frame.
            transitions += animators[static_cast<std::size_t>(i)]->isInTransition() ? 1 : 0;
        }
        rt.frame(dt);
    };
    for (int i = 0; i < 120; ++i)
        drive();  // warm up: starts, first bindings
    // Drops the blends counted in the warm-up, since blending_share divides by the measured frames
    // alone.
    transitions = 0;
    const std::uint64_t before = engine::testing::allocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        drive();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(engine::testing::allocationCount() - before) / double(frames);
    // The average fraction of animators in a blend: 200 animators with 50 blending in each frame
    // give 0.25.
    state.counters["blending_share"] = double(transitions) / double(frames * std::uint64_t(count));
    // Rate and invert together turn the count into time per animator and frame: elapsed time /
    // (frames * count).
    state.counters["per_animator"] =
        benchmark::Counter(double(frames) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorCrowdFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_CurveEvaluate(benchmark::State& state) {
    AnimationCurve c;
    for (int k = 0; k < 8; ++k)
        c.addKey(float(k) * 0.25f, std::sin(float(k)));
    // t grows without limit in the loop below, so the curve has to wrap. Its keys span 0 to 1.75,
    // which is about 135 steps of 0.013.
    c.postWrap = CurveWrap::Loop;
    float t = 0.0f;
    float sum = 0.0f;
    for (auto _ : state) {
        sum += c.evaluate(t);
        t += 0.013f;
    }
    // Uses the sum, so the compiler cannot drop the evaluations as dead code.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_CurveEvaluate);

void BM_GradientEvaluate(benchmark::State& state) {
    const Gradient g({{0.0f, {1, 0, 0}}, {0.3f, {1, 1, 0}}, {0.7f, {0, 1, 0}}, {1.0f, {0, 0, 1}}},
                     {{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}});
    float t = 0.0f;
    glm::vec4 sum{0.0f};
    for (auto _ : state) {
        sum += g.evaluate(t);
        // Restarts only after t has passed 1, so each sweep also evaluates one point just beyond
        // the last key.
        t = t > 1.0f ? 0.0f : t + 0.007f;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GradientEvaluate);

}  // namespace

BENCHMARK_MAIN();
