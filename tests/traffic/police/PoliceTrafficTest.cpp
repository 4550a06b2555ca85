// A police car on a street with traffic in its way: it pulls out round a car standing in its lane,
// and stops short of a street blocked across both lanes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

/// A standing car: a dynamic box of a car's size and weight.
physics::BodyId addStandingCar(physics::PhysicsWorld& world, const glm::vec3& centre) {
    physics::BodyDesc desc;
    desc.mass = kCarMass;
    desc.pose.position = centre;
    const physics::BodyId body = world.createBody(desc);
    physics::ColliderDesc box;
    box.shape = physics::ColliderShape::box({4.4f, 1.4f, 1.8f});
    world.createCollider(box, body);
    return body;
}

bool touching(const physics::PhysicsWorld& world, physics::BodyId a, physics::BodyId b) {
    for (const physics::CollisionEvent& e : world.collisionEvents())
        if (e.phase != physics::ContactPhase::Exit &&
            ((e.a.body == a && e.b.body == b) || (e.a.body == b && e.b.body == a)))
            return true;
    return false;
}

TEST(PoliceTraffic, PullsOutRoundACarStandingInItsLane) {
    const RoadGraph graph = cityGraph();
    ASSERT_GE(graph.nearestLane({-30.0f, 0.0f, kEastInnerLaneZ}, 0.05f), 0) << "the city's lanes have moved";
    ASSERT_GE(graph.nearestLane({-30.0f, 0.0f, kEastKerbLaneZ}, 0.05f), 0) << "the city's lanes have moved";
    physics::PhysicsWorld world;
    addGround(world);
    addCityBlocks(world);
    const physics::BodyId parked = addStandingCar(world, {-22.0f, 0.7f, kEastInnerLaneZ});
    auto car = addCar(world, {-40.0f, 0.8f, kEastInnerLaneZ}, kHalfPi);
    PoliceDriver driver(world, *car, graph);
    driver.setTarget({30.0f, 0.0f, kEastInnerLaneZ}, glm::vec3(0.0f));
    bool hit = false;
    float passedAt = -1.0f;
    run(world, *car, 600, [&] {
        driver.step(kStep);
        hit = hit || touching(world, car->chassis(), parked);
        if (passedAt < 0.0f && world.bodyPose(car->chassis()).position.x > -15.0f)
            passedAt = world.stepCount() * kStep;
    });
    std::printf("overtaking: past after %.1f s, %d reversals\n", passedAt, driver.reversals());
    EXPECT_FALSE(hit);
    EXPECT_GT(passedAt, 0.0f);
    EXPECT_LT(passedAt, 6.0f);
    EXPECT_EQ(driver.reversals(), 0);  // it went round without stopping
    EXPECT_FALSE(driver.needsReplacing());
}

TEST(PoliceTraffic, StopsShortOfAStreetBlockedAcrossBothLanes) {
    const RoadGraph graph = cityGraph();
    physics::PhysicsWorld world;
    addGround(world);
    addCityBlocks(world);
    const physics::BodyId left = addStandingCar(world, {-10.0f, 0.7f, kEastInnerLaneZ});
    const physics::BodyId right = addStandingCar(world, {-10.0f, 0.7f, kEastKerbLaneZ});
    auto car = addCar(world, {-40.0f, 0.8f, kEastInnerLaneZ}, kHalfPi);
    PoliceDriver driver(world, *car, graph);
    driver.setTarget({30.0f, 0.0f, kEastInnerLaneZ}, glm::vec3(0.0f));
    float hardestHit = 0.0f;
    float stoodAt = -1.0e9f;  ///< the furthest on it stood still
    run(world, *car, 250, [&] {
        driver.step(kStep);
        const float at = world.bodyPose(car->chassis()).position.x;
        if (std::abs(car->forwardSpeed()) < 0.1f && at > -25.0f) stoodAt = std::max(stoodAt, at);
        if (touching(world, car->chassis(), left) || touching(world, car->chassis(), right))
            hardestHit = std::max(hardestHit, std::abs(car->forwardSpeed()));
    });
    const float x = world.bodyPose(car->chassis()).position.x;
    std::printf("blocked: stood at x = %.1f, at x = %.1f at the end, touched at up to %.1f m/s\n", stoodAt, x,
                hardestHit);
    // Up to speed, then standing before the pair (their near side is at x = -12.2, the car's nose
    // 2.2 m ahead of its centre), at most nudging them; then backing off to try again.
    EXPECT_GT(stoodAt, -25.0f);
    EXPECT_LT(stoodAt, -14.4f);
    EXPECT_LT(x, -14.4f);
    EXPECT_GT(x, -25.0f);
    EXPECT_LT(hardestHit, 1.5f);
}

}  // namespace
}  // namespace traffic::police::testing
