#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Event.h"
#include "engine/core/Hook.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Throws from the one hook named `throwIn`, and records every step hook it gets.
struct Faulty : Component {
    std::string throwIn;
    int steps = 0;

    void fail(const char* hook) {
        if (throwIn == hook) throw std::runtime_error("boom");
    }
    void onCreate() override { fail("onCreate"); }
    void onEnable() override { fail("onEnable"); }
    void onStart() override {
        fail("onStart");
        if (throwIn == "delayed call") callLater(0.0f, [] { throw std::runtime_error("boom"); });
        if (throwIn == "sequence") (void)startSequence(failing());
    }
    void physicsStep() override { fail("physicsStep"); }
    void afterPhysicsStep() override { fail("afterPhysicsStep"); }
    void update() override {
        ++steps;
        fail("update");
    }
    void afterUpdate() override { fail("afterUpdate"); }
    void onDisable() override { fail("onDisable"); }
    void onDestroy() override { fail("onDestroy"); }
    void onApplicationFocus(bool) override { fail("onApplicationFocus"); }
    void hit(int) { fail("event listener"); }
    Sequence failing() {
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
};

/// Counts its updates and delayed calls: shows the frame and the scheduler go on.
struct Healthy : Component {
    int updates = 0;
    int calls = 0;
    void onStart() override {
        callRepeating(0.0f, kFrame, [this] { ++calls; });
    }
    void update() override { ++updates; }
};

class HookGuard : public ::testing::TestWithParam<const char*> {};

TEST_P(HookGuard, AnExceptionIsLoggedWithPathAndHookAndTheFrameGoesOn) {
    const std::string hook = GetParam();
    log::Capture capture;
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("Faults"));
    auto* healthy = scene.createRoot("Good")->addComponent<Healthy>();
    Node* bad = scene.createRoot("Bad")->createChild("Part");
    auto faulty = std::make_unique<Faulty>();
    faulty->throwIn = hook;
    Faulty* f = static_cast<Faulty*>(bad->attach(std::move(faulty)));
    Event<int> event;
    event.add(f, &Faulty::hit);

    for (int i = 0; i < 3; ++i) {
        rt.frame(kFrame);
        event.invoke(i);
        EXPECT_FALSE(rt.inFrame());
    }
    const bool started = f->started();
    rt.setApplicationFocus(false);
    bad->destroy();
    rt.frame(kFrame);

    EXPECT_EQ(healthy->updates, 4);
    EXPECT_GE(healthy->calls, 4);  // the scheduler was left in a sound state
    EXPECT_GE(capture.count(log::Level::Error, hook + " of a component on /Bad/Part failed: boom"), 1)
        << "hook " << hook;
    // A component whose create, enable or start hook threw still lives on.
    EXPECT_TRUE(started);
}

INSTANTIATE_TEST_SUITE_P(EveryHookKind, HookGuard,
                         ::testing::Values("onCreate", "onEnable", "onStart", "physicsStep",
                                           "afterPhysicsStep", "update", "afterUpdate", "onDisable",
                                           "onDestroy", "onApplicationFocus", "delayed call", "sequence",
                                           "event listener"));

TEST(HookGuard, OutsideCallsStartAWaitingComponentFirstAndSurviveAThrow) {
    testing::Journal journal;
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("S"));
    Node* n = scene.createRoot("N");
    testing::Recorder* r = testing::addRecorder(*n, journal, "r");
    journal.clear();
    log::Capture capture;

    // A contact hook reaching a component enabled in this frame: its start runs first.
    const bool ok = invokeHook(*r, "onCollisionEnter", [&] {
        journal.push_back("r.contact");
        throw std::runtime_error("bad contact");
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(journal, (testing::Journal{"r.start", "r.contact"}));
    EXPECT_EQ(capture.count(log::Level::Error, "onCollisionEnter of a component on /N failed: bad contact"),
              1);

    journal.clear();
    rt.frame(kFrame);  // started once only
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.start"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.update"), 1);
}

/// Its reset throws once armed: a component a builder resets after attaching it.
struct ThrowingReset : Component {
    bool armed = false;
    int resets = 0;
    void reset() override {
        ++resets;
        if (armed) throw std::runtime_error("bad defaults");
    }
};

TEST(HookGuard, ResetRunByABuilderIsGuardedAndTheComponentLivesOn) {
    log::Capture capture;
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("S"));
    auto* c = scene.createRoot("Built")->createChild("Part")->addComponent<ThrowingReset>();
    EXPECT_TRUE(c->runReset());
    c->armed = true;
    bool ok = true;
    EXPECT_NO_THROW(ok = c->runReset());
    EXPECT_FALSE(ok);
    EXPECT_EQ(c->resets, 3);  // once by addComponent, twice here
    EXPECT_EQ(capture.count(log::Level::Error, "reset of a component on /Built/Part failed: bad defaults"),
              1);
    rt.frame(kFrame);
    EXPECT_TRUE(c->started());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

/// A service whose fixed step fails once, as a broken subsystem would.
struct BrokenWorld : Service {
    bool failNext = true;
    void fixedStep(Runtime&, float) override {
        if (std::exchange(failNext, false)) throw std::runtime_error("world broke");
    }
};

TEST(FrameState, IsRestoredWhenAServiceThrowsOutOfTheFrame) {
    Runtime rt;
    rt.addService(std::make_unique<BrokenWorld>());
    rt.registerScene("Next", [](std::string_view n) { return std::make_unique<Scene>(std::string(n)); });
    rt.activate(std::make_unique<Scene>("Start"));
    EXPECT_THROW(rt.frame(0.02f), std::runtime_error);
    EXPECT_FALSE(rt.inFrame());
    EXPECT_FALSE(rt.time().inFixedStep);
    EXPECT_EQ(Runtime::current(), &rt);
    // Nothing is left busy: a load outside a frame happens at once again.
    ASSERT_TRUE(rt.loadScene("Next"));
    EXPECT_EQ(rt.activeSceneName(), "Next");
    rt.frame(0.02f);
    EXPECT_EQ(rt.time().frameCount, 2u);
}

}  // namespace
}  // namespace engine
