// The inspector's ring of recent frames.

#include <gtest/gtest.h>

#include "engine/inspector/FrameHistory.h"

namespace engine::inspector {
namespace {

// Phase times in seconds for one frame; phases other than physics and render are zero.
std::array<double, kPhaseCount> phases(double physics, double render) {
    std::array<double, kPhaseCount> p{};
    p[static_cast<std::size_t>(Phase::Physics)] = physics;
    p[static_cast<std::size_t>(Phase::Render)] = render;
    return p;
}

// With no frames there is nothing to divide by, so rates and means must come out as 0 and not as
// NaN.
TEST(FrameHistory, EmptyHistoryReadsAsNothing) {
    FrameHistory h;
    EXPECT_EQ(h.size(), 0u);
    EXPECT_EQ(h.framesPerSecond(), 0.0);
    EXPECT_EQ(h.meanPhaseMillis(Phase::Render), 0.0);
    EXPECT_EQ(h.worstFrameMillis(), 0.0);
}

TEST(FrameHistory, RatesAndMeansCoverTheLastFramesOnly) {
    FrameHistory h;
    for (int i = 0; i < 100; ++i)
        h.add(0.040, phases(0.001, 0.030));  // 25 fps
    for (int i = 0; i < 60; ++i)
        h.add(0.010, phases(0.002, 0.005));  // then 100 fps
    EXPECT_NEAR(h.framesPerSecond(60), 100.0, 1e-6);
    // The rate is frames divided by total time, 160 / 4.6 s or about 34.8. Averaging the two rates
    // per frame would give 53.1.
    EXPECT_NEAR(h.framesPerSecond(160), 160.0 / (100 * 0.040 + 60 * 0.010), 1e-6);
    EXPECT_NEAR(h.meanPhaseMillis(Phase::Render, 60), 5.0, 1e-9);
    // The last 120 frames are 60 old ones at 1 ms and 60 new ones at 2 ms, so the mean is 1.5 ms.
    // Input is in seconds, results in milliseconds.
    EXPECT_NEAR(h.meanPhaseMillis(Phase::Physics, 120), (60 * 1.0 + 60 * 2.0) / 120.0, 1e-9);
    EXPECT_NEAR(h.worstFrameMillis(), 40.0, 1e-9);
}

TEST(FrameHistory, OldFramesFallOutAndThePlotRunsOldestFirst) {
    FrameHistory h;
    h.add(0.5, {});  // longest, but pushed out below
    // Adds frames of 1, 2, 3 ms and so on. Together with the first that is one more than fits, so
    // exactly the 500 ms frame drops out.
    for (std::size_t i = 0; i < FrameHistory::kCapacity; ++i)
        h.add(0.001 * static_cast<double>(i + 1), {});
    EXPECT_EQ(h.size(), FrameHistory::kCapacity);
    EXPECT_NEAR(h.worstFrameMillis(), static_cast<double>(FrameHistory::kCapacity), 1e-9);
    // The ring has wrapped by now, so its storage no longer starts with the oldest frame; this
    // call has to return the frames in time order.
    const float* plot = h.frameMillisOrdered();
    EXPECT_FLOAT_EQ(plot[0], 1.0f);
    EXPECT_FLOAT_EQ(plot[FrameHistory::kCapacity - 1], static_cast<float>(FrameHistory::kCapacity));
}

}  // namespace
}  // namespace engine::inspector
