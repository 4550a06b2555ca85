/*
 * Checks when sequences and delayed calls run, and what ends them. Sequences are coroutines on a
 * component that run at once to their first wait and are then resumed by the runtime's frames, on
 * scaled time, real time, a frame count or a condition. The tests step frames of a sixtieth of a
 * second and count entries in the component's log. Deactivating the node or destroying the
 * component ends its sequences, while delayed calls end only with the component or by being
 * cancelled.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Waiter : Component {
    std::vector<std::string> log;
    bool flag = false;

    Sequence scaled() {
        co_await wait(1.0f);
        log.push_back("scaled");
    }
    Sequence realtime() {
        co_await waitRealtime(1.0f);
        log.push_back("realtime");
    }
    Sequence frames() {
        log.push_back("frames-begin");
        co_await nextFrame();
        log.push_back("frames-1");
        co_await nextFrame();
        log.push_back("frames-2");
    }
    Sequence until() {
        co_await waitUntil([this] { return flag; });
        log.push_back("until");
    }
    Sequence stopsItself() {
        co_await nextFrame();
        stopAllSequences();
        log.push_back("after-stop");  // still runs to the next wait
        co_await nextFrame();
        log.push_back("never");
    }
};

struct SchedulerTest : ::testing::Test {
    Runtime rt;
    // Members are initialised in the order declared, and each of these needs the one before it, so
    // they must not be reordered.
    Scene& scene = rt.activate(std::make_unique<Scene>("S"));
    Node* node = scene.createRoot("N");
    Waiter* w = node->addComponent<Waiter>();

    void run(float seconds) {
        // Adding a half before the cut to int rounds to the nearest count: 0.5 s is 30 frames even
        // if the division gives slightly less than 30.
        for (int i = 0; i < int(seconds / kFrame + 0.5f); ++i)
            rt.frame(kFrame);
    }
    int count(const std::string& e) const { return int(std::count(w->log.begin(), w->log.end(), e)); }
};

TEST_F(SchedulerTest, TimeScaleZeroStopsScaledWaitsButNotRealtimeOrFrames) {
    // The scale is set by a static call and not on rt, so the test puts it back to 1 before it
    // ends.
    Time::setTimeScale(0.0f);
    w->startSequence(w->scaled());
    w->startSequence(w->realtime());
    w->startSequence(w->frames());
    EXPECT_EQ(w->log, (std::vector<std::string>{"frames-begin"}));  // runs at once to its first wait
    run(2.0f);
    EXPECT_EQ(count("scaled"), 0);
    EXPECT_EQ(count("realtime"), 1);
    EXPECT_EQ(count("frames-2"), 1);
    Time::setTimeScale(1.0f);
    // 66 frames cover the wait of 60 with a few to spare. The two seconds spent at scale zero
    // count nothing towards it.
    run(1.1f);
    EXPECT_EQ(count("scaled"), 1);
}

TEST_F(SchedulerTest, NextFrameResumesOncePerFrame) {
    w->startSequence(w->frames());
    rt.frame(kFrame);
    EXPECT_EQ(count("frames-1"), 1);
    EXPECT_EQ(count("frames-2"), 0);
    rt.frame(kFrame);
    EXPECT_EQ(count("frames-2"), 1);
}

TEST_F(SchedulerTest, WaitUntilChecksEveryFrame) {
    w->startSequence(w->until());
    run(0.5f);
    EXPECT_EQ(count("until"), 0);
    w->flag = true;
    rt.frame(kFrame);
    EXPECT_EQ(count("until"), 1);
}

TEST_F(SchedulerTest, SequencesStopWhenNodeLeavesActiveSceneOrComponentDies) {
    w->startSequence(w->scaled());
    node->setActive(false);
    EXPECT_EQ(rt.scheduler().sequenceCount(), 0u);
    node->setActive(true);
    // Longer than the one second wait, so a sequence that was only paused would have logged by
    // now.
    run(1.5f);
    EXPECT_EQ(count("scaled"), 0);  // not resumed on reactivation

    w->startSequence(w->scaled());
    w->destroy();
    run(1.5f);
    EXPECT_EQ(rt.scheduler().sequenceCount(), 0u);
}

TEST_F(SchedulerTest, SequenceCanStopItself) {
    w->startSequence(w->stopsItself());
    // Twelve frames are far more than the two waits need, so "never" would show up if the stopped
    // sequence were resumed.
    run(0.2f);
    EXPECT_EQ(count("after-stop"), 1);
    EXPECT_EQ(count("never"), 0);
    EXPECT_EQ(rt.scheduler().sequenceCount(), 0u);
}

TEST_F(SchedulerTest, RepeatingCallsRunOnScaledTimeFirstCallImmediately) {
    int calls = 0;
    w->callRepeating(0.0f, 1.0f, [&] { ++calls; });
    rt.frame(kFrame);
    EXPECT_EQ(calls, 1);
    // The first call came at once, and these 120 frames bring the ones due after about one and two
    // seconds, so 1 + 2 = 3.
    run(2.0f);
    EXPECT_EQ(calls, 3);
    Time::setTimeScale(0.0f);
    run(3.0f);
    EXPECT_EQ(calls, 3);
    Time::setTimeScale(1.0f);
    // Time at scale zero did not move the next call closer, so it takes a whole scaled second to
    // reach the fourth.
    run(1.0f);
    EXPECT_EQ(calls, 4);
}

TEST_F(SchedulerTest, DelayedCallsLiveAsLongAsTheirComponent) {
    int calls = 0;
    w->callLater(0.5f, [&] { ++calls; });
    // Adds 100 so that a cancelled call that still ran would show as 101 and could not pass for
    // the other one.
    TimerId cancelled = w->callLater(0.5f, [&] { calls += 100; });
    w->cancelCall(cancelled);
    node->setActive(false);  // inactive does not cancel delayed calls
    run(0.6f);
    EXPECT_EQ(calls, 1);
    w->callLater(0.5f, [&] { ++calls; });
    // The call made just above is still pending here and has to die with its component.
    w->destroy();
    run(1.0f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
