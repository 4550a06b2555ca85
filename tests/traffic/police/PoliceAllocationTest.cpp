// The police driver and the vehicle allocate nothing while they drive: plans, sensors and wheel
// casts all work in buffers made when they were built, or grown once (the world's query stacks).
// The world's own step is checked elsewhere.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PoliceWorld.h"
#include "engine/testing/AllocationCounter.h"
#include "traffic/RoadGraphFile.h"
#include "traffic/police/PoliceDriver.h"

namespace traffic::police::testing {
namespace {

TEST(PoliceAllocation, DrivingAChaseAllocatesNothing) {
    ASSERT_TRUE(engine::testing::countsAllocations());
    RoadGraphRead read = loadRoadGraph(std::string(std::getenv("IRONSTRIDE_CONTENT")) + "/roads/city.json");
    ASSERT_TRUE(read.graph);
    physics::PhysicsWorld world;
    addGround(world);
    addCityBlocks(world);
    auto car = addCar(world, {-80.0f, 0.8f, kEastInnerLaneZ}, 1.5707963f);
    PoliceDriver driver(world, *car, *read.graph);
    const physics::Pose start = world.bodyPose(car->chassis());
    // The same chase twice: the first grows what grows once, the second must not allocate.
    std::uint64_t allocations = 0;
    int plans = 0;
    for (int pass = 0; pass < 2; ++pass) {
        world.setBodyPose(car->chassis(), start);
        world.setVelocity(car->chassis(), glm::vec3(0.0f));
        glm::vec3 target{76.0f, 0.0f, 51.5f};
        for (int i = 0; i < 1500; ++i) {
            // The target keeps moving across the map, so the driver keeps planning again.
            if (i % 100 == 0) {
                target.x = -target.x;
                plans += pass;
            }
            const auto before = engine::testing::allocationCount();
            driver.setTarget(target, glm::vec3(0.0f));
            driver.step(kStep);
            car->update(kStep);
            if (pass == 1) allocations += engine::testing::allocationCount() - before;
            world.step(kStep);
        }
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(plans, 10);
}

}  // namespace
}  // namespace traffic::police::testing
