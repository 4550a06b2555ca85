#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/AllocationCounter.h"
#include "tests/traffic/TrafficScene.h"

using traffic::testing::TrafficScene;

// Cars driving in a scene (their look ahead into the physics world, their bodies, wheels and the
// picture of what the player sees) allocate nothing from step to step.
TEST(TrafficSceneAllocation, DrivingCarsStepWithoutAllocating) {
    ASSERT_TRUE(engine::testing::countsAllocations());
    TrafficScene s(-1);
    for (const char* lane : {"WJ", "EJ", "NJ"})
        s.flow().place(s.lane(lane), 0.0f, 6.0f);
    s.h.step(60);
    const auto before = engine::testing::allocationCount();
    s.h.step(120);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0u);
    EXPECT_EQ(s.flow().activeCount(), 3);
}
