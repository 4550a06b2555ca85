// Smoothing of the look sample: the history reduced by mean or median, easing, scaling and
// the frame-time guard.

#include <gtest/gtest.h>

#include "mechs/control/LookSmoothing.h"

namespace Halden::Skirmish {
namespace {

TEST(LookSmoothing, HistoryIsReducedByMeanOrTheElementPastTheMiddle) {
    struct Case {
        const char* name;
        int count;
        bool median;
        bool useLerp;
        float expectedX;
    };
    // Samples per second fed in order: 1, 2, 9, 4 (amount 0.01 .. over 0.01 s frames).
    const float samples[] = {1.0f, 2.0f, 9.0f, 4.0f};
    // The median takes sorted element count / 2 + 1, counted from 0: 3 for four or five samples, 2
    // for three. With five slots and four samples, the unfilled slot counts as 0.
    const Case cases[] = {
        {"no history: the raw sample", 0, false, false, 4.0f},
        {"useLerp skips the history", 4, false, true, 4.0f},
        {"mean of the last four", 4, false, false, 4.0f},
        {"mean of the last three", 3, false, false, 5.0f},
        {"median of 4: sorted 1 2 4 9, element 3", 4, true, false, 9.0f},
        {"median of 3: sorted 2 4 9, element 2", 3, true, false, 9.0f},
        {"median of 5 with a zero: sorted 0 1 2 4 9, element 3", 5, true, false, 4.0f},
    };
    for (const Case& c : cases) {
        LookSmoothing s;
        s.numSmoothingValues = c.count;
        s.medianInput = c.median;
        s.useLerp = c.useLerp;
        s.lerpSpeed = 1.0f;
        s.maxRotationSpeed = 100.0f;
        ASSERT_TRUE(s.PrepareSmoothingValues()) << c.name;
        glm::vec3 rotation(0.0f);
        // Dividing by the 0.01 s frame turns v * 0.01 back into v, and the result over the maximum
        // speed of 100 gives the rotation, so 4 becomes 0.04.
        for (float v : samples)
            rotation = s.UpdateSmoothingValues(glm::vec2(v * 0.01f, -v * 0.01f), 0.01f, rotation);
        EXPECT_NEAR(s.inputValues.x, c.expectedX, 1e-4f) << c.name;
        EXPECT_NEAR(rotation.x, c.expectedX / 100.0f, 1e-5f) << c.name;
        // The chosen element is off centre, so negated samples do not mirror: sorted -9 -4 -2 -1,
        // element 3 is -1, not -9.
        if (!c.median) {
            EXPECT_NEAR(s.inputValues.y, -c.expectedX, 1e-4f) << c.name;
        }
    }
}

TEST(LookSmoothing, EasingClampingAndTooShortFrames) {
    LookSmoothing s;
    s.lerpSpeed = 0.5f;
    s.maxRotationSpeed = 2.0f;
    ASSERT_TRUE(s.PrepareSmoothingValues());
    glm::vec3 r = s.UpdateSmoothingValues(glm::vec2(0.1f, 0.0f), 0.1f, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(s.inputValues.x, 0.5f);
    EXPECT_FLOAT_EQ(r.x, 0.25f);
    r = s.UpdateSmoothingValues(glm::vec2(10.0f, -10.0f), 0.1f, r);
    // Clamping follows easing: a rate of 100 eases to 50.25, is cut to 2 and scales to 1. Cutting
    // first would give 1.25 and so 0.625.
    EXPECT_FLOAT_EQ(r.x, 1.0f);
    EXPECT_FLOAT_EQ(r.y, -1.0f);
    const glm::vec2 kept = s.inputValues;
    EXPECT_EQ(s.UpdateSmoothingValues(glm::vec2(5.0f), 0.00005f, r), r);
    EXPECT_EQ(s.inputValues, kept);

    s.lerpSpeed = 0.0f;
    s.inputValues = glm::vec2(0.0f);
    EXPECT_EQ(s.UpdateSmoothingValues(glm::vec2(3.0f), 0.1f, glm::vec3(0.0f)), glm::vec3(0.0f));
}

TEST(LookSmoothing, AMedianOverFewerThanThreeSamplesIsRefusedAndFallsBackToTheMean) {
    LookSmoothing s;
    s.numSmoothingValues = 2;
    s.medianInput = true;
    s.lerpSpeed = 1.0f;
    // For two samples the median's index would be 2, one past the end. The settings are corrected
    // in place and stay usable, so the rates 2 and 4 average to 3.
    EXPECT_FALSE(s.PrepareSmoothingValues());
    EXPECT_FALSE(s.medianInput);
    s.UpdateSmoothingValues(glm::vec2(0.2f, 0.0f), 0.1f, glm::vec3(0.0f));
    s.UpdateSmoothingValues(glm::vec2(0.4f, 0.0f), 0.1f, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(s.inputValues.x, 3.0f);
}

}  // namespace
}  // namespace Halden::Skirmish
