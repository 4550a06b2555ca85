// A circling helicopter, casting ahead past a building every step, allocates nothing per frame.

#include <gtest/gtest.h>

#include "HelicopterFlight.h"
#include "engine/testing/AllocationCounter.h"

namespace helicopter_testing {
namespace {

TEST(HelicopterAllocation, ASteadyFlightAllocatesNothing) {
    ASSERT_TRUE(engine::testing::countsAllocations());
    Flight f(glm::vec3(150.0f, 40.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.5f));
    // A tower inside the orbit keeps the look-ahead hitting and the detours casting.
    f.building({{18.0f, 60.0f, 0.0f}, {10.0f, 120.0f, 10.0f}});
    f.activate();
    f.h_.advance(20.0f);

    const auto before = engine::testing::allocationCount();
    f.h_.advance(5.0f);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0u);
}

}  // namespace
}  // namespace helicopter_testing
