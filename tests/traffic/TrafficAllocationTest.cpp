#include <gtest/gtest.h>

#include "engine/testing/AllocationCounter.h"
#include "tests/traffic/CityDrive.h"

using namespace traffic;

// Once the city is full, stepping its traffic allocates nothing: cars come and go in slots made
// up front, and every query walks fixed tables.
TEST(TrafficAllocation, AFullCitysTrafficStepsWithoutAllocating) {
    ASSERT_TRUE(engine::testing::countsAllocations());
    RoadGraphRead read = loadRoadGraph(std::string(std::getenv("IRONSTRIDE_CONTENT")) + "/roads/city.json");
    ASSERT_TRUE(read.graph);
    TrafficFlow flow(std::move(*read.graph), 48, 5);
    flow.setKinds({{4.4f, 3.0f}, {5.2f, 1.0f}, {11.0f, 0.3f}});
    flow.setDensity(40);
    const TrafficSurroundings open;
    double t = 0.0;
    for (int s = 0; s < 3000; ++s, t += traffic::testing::kCityStep)
        flow.step(traffic::testing::kCityStep, t, open);
    const auto before = engine::testing::allocationCount();
    for (int s = 0; s < 3000; ++s, t += traffic::testing::kCityStep)
        flow.step(traffic::testing::kCityStep, t, open);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0u);
    EXPECT_GE(flow.activeCount(), 36);
}
