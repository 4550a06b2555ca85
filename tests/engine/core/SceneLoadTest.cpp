/*
 * Checks that loading a scene by name swaps it for the active one in a fixed hook order, whether
 * the load blocks, runs in the background or is asked for in the middle of a frame. Registered
 * loaders build a scene when its name is loaded, and the recorders they attach write hook calls
 * into a shared journal that the tests compare or search. Background loads return an operation
 * that moves on as frames run and that a sequence can await. Nodes kept across loads must survive
 * the swap, and a load that fails must leave the current scene running.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct SceneLoadTest : ::testing::Test {
    // Declared before rt, so it is destroyed after it: recorders still alive when the runtime goes
    // down write to this journal.
    testing::Journal journal;
    Runtime rt;
    void SetUp() override {
        for (const char* name : {"One", "Two"}) {
            // The loader builds a new scene on each load and takes all names from its argument:
            // "One" gives the root found at "/OneRoot" and entries such as "One.reset".
            rt.registerScene(name, [this](std::string_view n) {
                auto s = std::make_unique<Scene>(std::string(n));
                Node* root = s->createRoot(std::string(n) + "Root");
                testing::addRecorder(*root, journal, std::string(n));
                return s;
            });
        }
        // A null scene is a failure that shows only when the loader runs, unlike an unregistered
        // name, which fails at the request.
        rt.registerScene("Broken", [](std::string_view) { return std::unique_ptr<Scene>(); });
    }
};

TEST_F(SceneLoadTest, BlockingLoadReplacesSceneAndKeepsSurvivors) {
    ASSERT_TRUE(rt.loadScene("One"));
    EXPECT_EQ(rt.activeSceneName(), "One");
    Node* keeper = rt.activeScene()->createRoot("Keeper");
    testing::addRecorder(*keeper, journal, "keeper");
    rt.keepAcrossLoads(*keeper);
    // A Ref tests false once its node is destroyed, so it can be asked after the load, when a raw
    // pointer would dangle.
    Ref<Node> oneRoot(rt.find("/OneRoot"));
    // Drops the hooks of the first load and of adding the keeper. With no "keeper" entry in the
    // list expected below, being carried over must run no hook on a kept node.
    journal.clear();

    ASSERT_TRUE(rt.loadScene("Two"));
    EXPECT_FALSE(oneRoot);
    EXPECT_EQ(rt.activeSceneName(), "Two");
    EXPECT_NE(rt.find("/Keeper"), nullptr);
    // The new scene is built (reset hooks) before the old one goes; it goes live after.
    EXPECT_EQ(journal,
              (testing::Journal{"Two.reset", "One.disable", "One.destroy", "Two.create", "Two.enable"}));
}

TEST_F(SceneLoadTest, UnregisteredOrBrokenSceneLeavesCurrentSceneRunning) {
    rt.loadScene("One");
    log::Capture capture;
    EXPECT_FALSE(rt.loadScene("Nope"));
    EXPECT_EQ(capture.countContaining(log::Level::Error, "'Nope'"), 1);
    auto op = rt.loadSceneAsync("Nope");
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    auto broken = rt.loadSceneAsync("Broken");
    // The broken loader is given a frame before its failure is read, while the unknown name above
    // has to fail with no frame at all.
    rt.frame(kFrame);
    EXPECT_TRUE(broken->failed());
    EXPECT_EQ(rt.activeSceneName(), "One");
    EXPECT_NE(rt.find("/OneRoot"), nullptr);
}

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    rt.loadScene("One");
    auto op = rt.loadSceneAsync("Two");
    op->allowSceneActivation = false;
    // Ten frames give the load ample time to finish, so still being at 0.9 shows that it waits for
    // permission and not for work.
    for (int i = 0; i < 10; ++i)
        rt.frame(kFrame);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(rt.activeSceneName(), "One");
    op->allowSceneActivation = true;
    rt.frame(kFrame);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(rt.activeSceneName(), "Two");
}

struct LoaderOnUpdate : Component {
    void update() override { runtime()->loadScene("Two"); }
};

TEST_F(SceneLoadTest, LoadRequestedInsideFrameHappensAtLoadingPoint) {
    rt.registerScene("W", [this](std::string_view n) {
        auto s = std::make_unique<Scene>(std::string(n));
        Node* root = s->createRoot("WRoot");
        testing::addRecorder(*root, journal, "W");
        root->addComponent<LoaderOnUpdate>();
        return s;
    });
    rt.loadScene("W");
    journal.clear();
    rt.frame(kFrame);
    EXPECT_EQ(rt.activeSceneName(), "Two");
    // The old scene finished its frame (update and afterUpdate) before being replaced.
    auto at = [&](const char* e) { return std::find(journal.begin(), journal.end(), e) - journal.begin(); };
    // A missing entry yields the journal's size, which is less than no position, so each check
    // also proves that its left entry exists.
    EXPECT_LT(at("W.update"), at("W.after"));
    EXPECT_LT(at("W.after"), at("W.disable"));
    EXPECT_LT(at("W.destroy"), at("Two.create"));
    // In the check above "Two.create" stands on the right, where a missing entry would pass, so
    // its presence is proved here.
    EXPECT_LT(at("Two.create"), static_cast<long>(journal.size()));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

/// Moves its node to the kept nodes when created, as run-wide managers do.
struct KeepsItself : Component {
    void onCreate() override { runtime()->keepAcrossLoads(*node()); }
};

TEST(SceneActivation, RootMovedAwayByCreateHookDoesNotSkipTheNextRoot) {
    Runtime rt;
    rt.registerScene("S", [](std::string_view n) {
        auto s = std::make_unique<Scene>(std::string(n));
        // The manager leaves the scene's roots during its own create hook and Canvas moves up into
        // its place, where a walk by index would step over it.
        s->createRoot("Manager")->addComponent<KeepsItself>();
        s->createRoot("Canvas")->createChild("Button");
        return s;
    });
    ASSERT_TRUE(rt.loadScene("S"));
    ASSERT_NE(rt.find("/Canvas/Button"), nullptr);
    EXPECT_TRUE(rt.find("/Canvas/Button")->activeInHierarchy());
    EXPECT_EQ(rt.find("/Manager")->scene(), &rt.persistentScene());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

/// Notes when its await of a background load resumes.
struct AwaitingLoader : Component {
    std::vector<std::string>* log = nullptr;
    // The operation is taken by value, so the suspended coroutine holds a share in it and the
    // awaited object cannot go away first.
    Sequence waitForOther(std::shared_ptr<SceneLoadOperation> op) {
        co_await *op;
        log->push_back("resumed after " + op->sceneName());
    }
};

TEST(SceneAwait, SequenceAwaitsABackgroundLoad) {
    std::vector<std::string> log;
    Runtime rt;
    rt.registerScene("Two", [](std::string_view n) { return std::make_unique<Scene>(std::string(n)); });
    Scene& s = rt.activate(std::make_unique<Scene>("One"));
    // A node kept across the load awaits it and resumes once it is done.
    Node* keeper = s.createRoot("Keeper");
    rt.keepAcrossLoads(*keeper);
    auto* waiter = keeper->addComponent<AwaitingLoader>();
    // Must be set before the sequence resumes, as the coroutine uses the pointer without a check.
    waiter->log = &log;
    auto op = rt.loadSceneAsync("Two");
    waiter->startSequence(waiter->waitForOther(op));
    // The bound of five frames turns a load that never ends into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 5 && !op->isDone(); ++i)
        rt.frame(1.0f / 60.0f);
    ASSERT_TRUE(op->isDone());
    // One more frame gives the sequence its turn to resume if the load finished too late in the
    // previous one.
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"resumed after Two"}));
    EXPECT_EQ(rt.activeSceneName(), "Two");
}

}  // namespace
}  // namespace engine
