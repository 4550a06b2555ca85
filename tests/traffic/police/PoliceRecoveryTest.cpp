// A police car that gets into trouble gets out of it: on its roof or side it is back on its wheels a
// few seconds later and drives on; stuck against something on its lane it backs off and goes round.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "PoliceWorld.h"
#include "traffic/RoadGraphFile.h"
#include "traffic/police/PoliceDriver.h"

namespace traffic::police::testing {
namespace {

constexpr float kHalfPi = 1.5707963f;

RoadGraph cityGraph() {
    RoadGraphRead read = loadRoadGraph(std::string(std::getenv("IRONSTRIDE_CONTENT")) + "/roads/city.json");
    EXPECT_TRUE(read.graph.has_value());
    return read.graph ? std::move(*read.graph) : RoadGraph{};
}

TEST(PoliceRecovery, AFlippedCarIsBackOnItsWheelsAndDrivesOn) {
    const RoadGraph graph = cityGraph();
    const struct {
        const char* name;
        glm::quat tilt;
    } cases[] = {
        {"on its roof", glm::angleAxis(3.14159265f, glm::vec3(0, 0, 1))},
        {"on its side", glm::angleAxis(kHalfPi, glm::vec3(0, 0, 1))},
    };
    for (const auto& c : cases) {
        physics::PhysicsWorld world;
        addGround(world);
        const physics::BodyId body = addChassis(world, {-30.0f, 1.5f, kEastInnerLaneZ}, kHalfPi, c.tilt);
        const auto wheels = carWheels();
        physics::RaycastVehicle car(world, body, wheels);
        PoliceDriver driver(world, car, graph);
        driver.setTarget({30.0f, 0.0f, kEastInnerLaneZ}, glm::vec3(0.0f));
        float rightedAt = -1.0f;
        bool sawRighting = false;
        run(world, car, 400, [&] {
            driver.step(kStep);
            sawRighting = sawRighting || driver.state() == PoliceState::Righting;
            if (rightedAt < 0.0f && driver.rightings() > 0) rightedAt = world.stepCount() * kStep;
        });
        std::printf("%s: righted after %.2f s\n", c.name, rightedAt);
        EXPECT_TRUE(sawRighting) << c.name;
        EXPECT_EQ(driver.rightings(), 1) << c.name;
        EXPECT_GT(rightedAt, 2.5f) << c.name;  // it waits a few seconds first
        EXPECT_LT(rightedAt, 4.0f) << c.name;
        const physics::Pose pose = world.bodyPose(body);
        EXPECT_GT((pose.rotation * glm::vec3(0, 1, 0)).y, 0.95f) << c.name;
        EXPECT_EQ(car.wheelsTouching(), 4) << c.name;
        // And it got going again, towards the target.
        EXPECT_GT(pose.position.x, -20.0f) << c.name;
        EXPECT_NE(driver.state(), PoliceState::Righting) << c.name;
    }
}

TEST(PoliceRecovery, AStuckCarBacksOffAndGoesRound) {
    // A wreck (static, so there is no pushing it) across the car's lane just in front of it; the
    // lane beside is free.
    const RoadGraph graph = cityGraph();
    physics::PhysicsWorld world;
    addGround(world);
    addBox(world, {-24.0f, 1.0f, kEastInnerLaneZ}, {2.0f, 2.0f, 2.4f});
    auto car = addCar(world, {-30.0f, 0.8f, kEastInnerLaneZ}, kHalfPi);
    PoliceDriver driver(world, *car, graph);
    const glm::vec3 target{30.0f, 0.0f, kEastInnerLaneZ};
    driver.setTarget(target, glm::vec3(0.0f));
    bool reversed = false;
    float minX = 1.0e9f, reachedAt = -1.0f;
    run(world, *car, 1000, [&] {
        driver.step(kStep);
        const glm::vec3 at = world.bodyPose(car->chassis()).position;
        if (driver.state() == PoliceState::Reverse) {
            reversed = true;
            minX = std::min(minX, at.x);
        }
        if (reachedAt < 0.0f && glm::distance(at, target) < 8.0f) reachedAt = world.stepCount() * kStep;
    });
    std::printf("stuck: %d reversals, backed to x = %.1f, at the target after %.1f s\n", driver.reversals(),
                minX, reachedAt);
    EXPECT_TRUE(reversed);
    EXPECT_GE(driver.reversals(), 1);
    EXPECT_LT(minX, -31.0f);  // it backed off, a few metres
    EXPECT_GT(minX, -40.0f);
    EXPECT_GT(reachedAt, 0.0f);
    EXPECT_LT(reachedAt, 15.0f);
    EXPECT_FALSE(driver.needsReplacing());  // one try was enough
}

TEST(PoliceRecovery, ACarThatCannotGetOnAsksToBeReplaced) {
    // A wall across the whole street, kerb to kerb: backing off and trying the other lane gets it
    // nowhere, again and again.
    const RoadGraph graph = cityGraph();
    physics::PhysicsWorld world;
    addGround(world);
    addCityBlocks(world);
    addBox(world, {-20.0f, 2.0f, -48.0f}, {1.0f, 4.0f, 18.0f});
    auto car = addCar(world, {-36.0f, 0.8f, kEastInnerLaneZ}, kHalfPi);
    PoliceDriver driver(world, *car, graph);
    driver.setTarget({30.0f, 0.0f, kEastInnerLaneZ}, glm::vec3(0.0f));
    float askedAt = -1.0f;
    run(world, *car, 1500, [&] {
        driver.step(kStep);
        if (askedAt < 0.0f && driver.needsReplacing()) askedAt = world.stepCount() * kStep;
    });
    std::printf("walled in: %d reversals, asks to be replaced after %.1f s\n", driver.reversals(), askedAt);
    EXPECT_GE(driver.reversals(), 3);
    EXPECT_GT(askedAt, 0.0f);
    EXPECT_LT(world.bodyPose(car->chassis()).position.x, -20.0f);  // it never got through, of course
}

}  // namespace
}  // namespace traffic::police::testing
