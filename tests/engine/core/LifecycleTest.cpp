/*
 * Steps a Runtime frame by frame and checks which component hooks run, in what order, and what
 * Refs and lookups report in between. Recorder components write each hook into the fixture's
 * journal; a typical test clears it, makes one change, runs frames and compares. Some effects are
 * immediate, such as enable hooks inside setActive, while starts and destruction wait for
 * rt.frame, so where a frame is placed between action and check matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/core/Recorder.h"

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

// Shorter than the 0.02 s fixed step, so a frame of this length may or may not contain a physics
// step. Tests using it filter out "physics" entries or count them with a tolerance.
constexpr float kFrame = 1.0f / 60.0f;

// Matches the text anywhere in an entry, not just the hook part. Passing "b." therefore drops
// everything recorded under label b, and a label that contains the text would be dropped too.
Journal without(const Journal& j, const std::string& hook) {
    Journal out;
    for (const auto& e : j) {
        if (e.find(hook) == std::string::npos) out.push_back(e);
    }
    return out;
}

struct LifecycleTest : ::testing::Test {
    Journal journal;  // declared first: outlives the runtime's shutdown hooks
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("Test"));
};

TEST_F(LifecycleTest, HooksRunInDocumentedOrderAcrossFrames) {
    Node* n = scene.createRoot("A");
    testing::addRecorder(*n, journal, "a");
    // Attaching to an active node runs these three at once; the start hook is left for the first
    // frame.
    EXPECT_EQ(journal, (Journal{"a.reset", "a.create", "a.enable"}));
    journal.clear();

    rt.frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(journal, (Journal{"a.start", "a.physics", "a.update", "a.after"}));
    journal.clear();

    n->destroy();
    rt.frame(kFrame);
    // Destroy is deferred to the end of the frame: the frame still runs first.
    EXPECT_EQ(without(journal, "physics"), (Journal{"a.update", "a.after", "a.disable", "a.destroy"}));
}

TEST_F(LifecycleTest, ActivatingParentCreatesAndEnablesChildrenTopDown) {
    auto detached = std::make_unique<Node>("P");
    testing::addRecorder(*detached, journal, "p");
    Node* child = detached->createChild("C");
    testing::addRecorder(*child, journal, "c");
    // Switched off before it joins the scene, so addRoot finds nothing to create or enable.
    detached->setActive(false);
    Node* p = scene.addRoot(std::move(detached));
    EXPECT_EQ(journal, (Journal{"p.reset", "c.reset"}));  // nothing created while inactive
    journal.clear();

    p->setActive(true);
    // The parent's component is both created and enabled before the child's is created; the walk
    // does not create everything first.
    EXPECT_EQ(journal, (Journal{"p.create", "p.enable", "c.create", "c.enable"}));
    journal.clear();

    p->setActive(false);
    EXPECT_EQ(journal, (Journal{"p.disable", "c.disable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Only the parent's flag was cleared. The child keeps its own, which is what lets it come back
    // with the parent.
    EXPECT_TRUE(child->activeSelf());
    journal.clear();

    p->setActive(true);  // created once only
    EXPECT_EQ(journal, (Journal{"p.enable", "c.enable"}));
}

/// Enables another component from its update hook.
struct Enabler : Component {
    Component* target = nullptr;
    Journal* journal = nullptr;
    void update() override {
        // The enabled() test makes this act once; without it the journal would gain an entry on
        // each frame.
        if (target && !target->enabled()) {
            target->setEnabled(true);
            // Written after setEnabled returns, so its place behind "late.enable" proves that the
            // enable hook ran inside the call.
            journal->push_back("enabler.enabled-it");
        }
    }
};

TEST_F(LifecycleTest, ComponentEnabledDuringFrameStartsAtNextBoundaryAfterEnablerReturns) {
    Node* n = scene.createRoot("A");
    Recorder* late = testing::addRecorder(*n, journal, "late");
    // The recorder was already enabled by being attached. Those entries are discarded by the clear
    // below, and its start has not run yet.
    late->setEnabled(false);
    auto* enabler = n->addComponent<Enabler>();
    enabler->target = late;
    enabler->journal = &journal;
    journal.clear();

    rt.frame(kFrame);
    // Enabled during update: its enable hook runs inside setEnabled, its start waits for the
    // next phase boundary (the next frame), and it gets no update this frame.
    EXPECT_EQ(journal, (Journal{"late.enable", "enabler.enabled-it"}));
    journal.clear();
    rt.frame(kFrame);
    // Must be an ASSERT: front() on an empty vector is undefined, so the test has to stop here.
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "late.start");
}

TEST_F(LifecycleTest, RefReadsEmptyOnlyAfterDeferredDestroy) {
    Node* n = scene.createRoot("A");
    Node* child = n->createChild("B");
    auto* comp = testing::addRecorder(*child, journal, "b");
    Ref<Node> nodeRef(n);
    Ref<Node> childRef(child);
    Ref<Recorder> compRef(comp);

    n->destroy();
    EXPECT_TRUE(nodeRef);  // still there until the end of the frame
    EXPECT_TRUE(nodeRef->destroyPending());
    rt.frame(kFrame);
    // The child and its component go with the destroyed root, so all three handles read empty
    // after the same frame.
    EXPECT_FALSE(nodeRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.get(), nullptr);

    // A new object reusing the slot does not revive old handles.
    Node* other = scene.createRoot("C");
    EXPECT_FALSE(nodeRef);
    EXPECT_TRUE(Ref<Node>(other));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledTime) {
    Node* n = scene.createRoot("A");
    Ref<Node> ref(n);
    n->destroy(0.5f);
    // 20 frames are about 0.33 s, short of the 0.5 s delay.
    for (int i = 0; i < 20; ++i)
        rt.frame(kFrame);
    EXPECT_TRUE(ref);
    // At scale zero a further second of frames adds nothing to the delay.
    Time::setTimeScale(0.0f);
    for (int i = 0; i < 60; ++i)
        rt.frame(kFrame);
    EXPECT_TRUE(ref);
    Time::setTimeScale(1.0f);
    // 12 more frames bring the scaled total to 32/60, about 0.53 s, which passes the delay.
    for (int i = 0; i < 12; ++i)
        rt.frame(kFrame);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingSingleComponentKeepsNode) {
    Node* n = scene.createRoot("A");
    auto* a = testing::addRecorder(*n, journal, "a");
    testing::addRecorder(*n, journal, "b");
    rt.frame(kFrame);
    journal.clear();
    a->destroy();
    rt.frame(kFrame);
    EXPECT_EQ(n->components().size(), 1u);
    // The inner call strips the surviving component's entries, the outer one the physics steps
    // that may fall into this frame.
    EXPECT_EQ(without(without(journal, "b."), "physics"),
              (Journal{"a.update", "a.after", "a.disable", "a.destroy"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndStopAtZero) {
    Node* n = scene.createRoot("A");
    testing::addRecorder(*n, journal, "a");
    // Captures the journal by reference, so it counts what has been recorded since the last clear.
    auto physicsSteps = [&] { return std::count(journal.begin(), journal.end(), "a.physics"); };
    for (int i = 0; i < 60; ++i)
        rt.frame(kFrame);  // one second
    // One second at 0.02 s per step gives 50; the tolerance of one absorbs rounding in the
    // accumulated frame times.
    EXPECT_NEAR(physicsSteps(), 50, 1);
    journal.clear();
    Time::setTimeScale(0.0f);
    for (int i = 0; i < 60; ++i)
        rt.frame(kFrame);
    EXPECT_EQ(physicsSteps(), 0);
    // Scale zero stops fixed steps only; update still runs once per frame.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.update"), 60);
}

TEST_F(LifecycleTest, LookupsFollowActivity) {
    Node* a = scene.createRoot("A");
    Node* b = a->createChild("B");
    Node* c = b->createChild("C");
    auto* rc = testing::addRecorder(*c, journal, "c");
    c->setTag("Player");
    EXPECT_EQ(a->getComponentInChildren<Recorder>(), rc);
    EXPECT_EQ(c->getComponentInParent<Recorder>(), rc);
    EXPECT_EQ(rt.findFirst<Recorder>(), rc);
    EXPECT_EQ(rt.findWithTag("Player"), c);
    // The runtime takes a path from the root with a leading slash, while Node::find below takes
    // one relative to the node, leaving out its own name.
    EXPECT_EQ(rt.find("/A/B/C"), c);
    EXPECT_EQ(a->find("B/C"), c);
    EXPECT_EQ(c->path(), "/A/B/C");
    // Switches off the middle node: C keeps its own flag but is inactive through B, so default
    // lookups skip it. Passing true includes inactive objects.
    b->setActive(false);
    EXPECT_EQ(a->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(a->getComponentInChildren<Recorder>(true), rc);
    EXPECT_EQ(rt.findFirst<Recorder>(), nullptr);
    EXPECT_EQ(rt.findFirst<Recorder>(true), rc);
    EXPECT_EQ(rt.findWithTag("Player"), nullptr);
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    Node* a = scene.createRoot("A");
    Node* b = scene.createRoot("B");
    testing::addRecorder(*b, journal, "b");
    a->setActive(false);
    journal.clear();
    b->setParent(a);
    EXPECT_EQ(journal, (Journal{"b.disable"}));
    // B has left the root list and now counts as a child of A.
    EXPECT_EQ(scene.rootCount(), 1u);
    // A null parent makes B a root again, out of reach of A's inactive state, so it is enabled
    // once more.
    b->setParent(nullptr);
    EXPECT_EQ(journal.back(), "b.enable");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct Thrower : Component {
    int updates = 0;
    void update() override {
        // Counted before the throw, so the total shows that update was entered on each frame.
        ++updates;
        throw std::runtime_error("bad data");
    }
};

TEST(LifecycleFaults, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    testing::Journal journal;
    Runtime rt;
    Scene& s = rt.activate(std::make_unique<Scene>("Faults"));
    auto* thrower = s.createRoot("Bad")->addComponent<Thrower>();
    testing::addRecorder(*s.createRoot("Good"), journal, "good");
    log::Capture capture;
    rt.frame(1.0f / 60.0f);
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(thrower->updates, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "good.update"), 2);
    // One message per frame: a throwing component is not switched off and fails again next time.
    EXPECT_EQ(capture.count(log::Level::Error, "update of a component on /Bad failed: bad data"), 2);
}

}  // namespace
}  // namespace engine
