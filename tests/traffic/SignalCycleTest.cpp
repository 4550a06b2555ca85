/*
 * Checks which light a lane or a pedestrian crossing shows at a given time. The cycles with lights
 * have two phases of 10 s green, 2 s amber and 1 s all red, so the expected values follow from
 * where a time falls within 26 s.
 */
#include <gtest/gtest.h>

#include "traffic/SignalCycle.h"

using namespace traffic;

TEST(SignalCycle, PhasesTakeTurnsThroughGreenAmberAndAnAllRedClearance) {
    // Phase 0 gives lanes 1 and 2 green, phase 1 lane 3; 10 s green, 2 s amber, 1 s all red.
    const SignalCycle cycle({{1, 2}, {3}}, {10.0f, 2.0f, 1.0f});
    // Two phases of 10 + 2 + 1 = 13 s each.
    ASSERT_FLOAT_EQ(cycle.cycleLength(), 26.0f);
    struct Moment {
        double time;
        Signal lane1, lane3;
    };
    // Phase 1 starts at 13 s, so 23.5 is 10.5 s into it, amber, and 25.5 is in its all-red second.
    // The last entry lies 1000 whole cycles later and must match 13.0.
    const Moment moments[] = {
        {0.0, Signal::Green, Signal::Red},
        {9.9, Signal::Green, Signal::Red},
        {10.0, Signal::Amber, Signal::Red},
        {12.5, Signal::Red, Signal::Red},
        {13.0, Signal::Red, Signal::Green},
        {23.5, Signal::Red, Signal::Amber},
        {25.5, Signal::Red, Signal::Red},
        {26.0, Signal::Green, Signal::Red},
        {26.0 * 1000 + 13.0, Signal::Red, Signal::Green},
    };
    for (const Moment& m : moments) {
        EXPECT_EQ(cycle.signalFor(1, m.time), m.lane1) << "t = " << m.time;
        EXPECT_EQ(cycle.signalFor(2, m.time), m.lane1) << "t = " << m.time;
        EXPECT_EQ(cycle.signalFor(3, m.time), m.lane3) << "t = " << m.time;
    }
    EXPECT_EQ(cycle.signalFor(9, 12.5), Signal::Green) << "a lane without a signal is never held";
}

TEST(SignalCycle, PeopleWalkOnlyWhileEveryLaneTheyCrossIsHeld) {
    const SignalCycle cycle({{1, 2}, {3}}, {10.0f, 2.0f, 1.0f});
    EXPECT_EQ(cycle.walkSignalFor({1, 2}, 5.0), WalkSignal::DontWalk) << "their lanes have green";
    // At 15 s phase 1 is 2 s into its green, so lanes 1 and 2 are red.
    EXPECT_EQ(cycle.walkSignalFor({1, 2}, 15.0), WalkSignal::Walk) << "the other phase is green";
    EXPECT_EQ(cycle.walkSignalFor({1, 2}, 12.5), WalkSignal::DontWalk) << "clearance: nobody starts";
    EXPECT_EQ(cycle.walkSignalFor({1, 3}, 15.0), WalkSignal::DontWalk) << "lane 3 has green";
    EXPECT_EQ(SignalCycle({}, {}).walkSignalFor({1}, 3.0), WalkSignal::Walk) << "no lights: a zebra crossing";
}

TEST(SignalCycle, AnOffsetShiftsTheCycleAndNegativeTimesWrap) {
    const SignalCycle shifted({{1}, {3}}, {10.0f, 2.0f, 1.0f}, 13.0f);
    EXPECT_EQ(shifted.signalFor(3, 0.0), Signal::Green);
    // With the offset, -1 falls 12 s into the cycle, where phase 0's all-red second begins.
    EXPECT_EQ(shifted.signalFor(1, -1.0), Signal::Red);
    EXPECT_EQ(shifted.signalFor(1, 13.0), Signal::Green);
}
