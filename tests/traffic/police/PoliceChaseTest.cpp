// The police driver on the city's streets, with the real physics world: it plans through the road
// graph, drives the route around the blocks to its target, follows a target that moves, and gets
// out of trouble (flipped, stuck against a wall).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PoliceWorld.h"
#include "traffic/RoadGraphFile.h"
#include "traffic/police/PoliceDriver.h"
#include "traffic/police/RoutePlanner.h"

namespace traffic::police::testing {
namespace {

constexpr float kHalfPi = 1.5707963f;

RoadGraph cityGraph() {
    RoadGraphRead read = loadRoadGraph(std::string(std::getenv("IRONSTRIDE_CONTENT")) + "/roads/city.json");
    EXPECT_TRUE(read.graph.has_value());
    return read.graph ? std::move(*read.graph) : RoadGraph{};
}

float routeLength(const glm::vec3& from, const std::vector<glm::vec3>& route) {
    float length = 0.0f;
    glm::vec3 at = from;
    for (const glm::vec3& p : route)
        length += glm::distance(at, p), at = p;
    return length;
}

/// A standing robot: a heavy box the car may ram.
physics::BodyId addTarget(physics::PhysicsWorld& world, const glm::vec3& feet) {
    physics::BodyDesc desc;
    desc.type = physics::BodyType::Kinematic;
    desc.pose.position = feet + glm::vec3(0, 2.0f, 0);
    const physics::BodyId body = world.createBody(desc);
    physics::ColliderDesc box;
    box.shape = physics::ColliderShape::box({2.0f, 4.0f, 2.0f});
    world.createCollider(box, body);
    return body;
}

struct Chase {
    physics::PhysicsWorld world;
    RoadGraph graph = cityGraph();
    std::unique_ptr<physics::RaycastVehicle> car;
    std::unique_ptr<PoliceDriver> driver;
    physics::BodyId target;
    float driven = 0.0f;
    float offStreet = 0.0f;  ///< the furthest the car got from a street's centre line, m
    glm::vec3 worstAt{0.0f};
    int buildingSteps = 0;  ///< steps the car touched a building in

    Chase(const glm::vec3& start, float yaw, bool blocks = true) {
        addGround(world);
        if (blocks) addCityBlocks(world);
        car = addCar(world, start, yaw);
        driver = std::make_unique<PoliceDriver>(world, *car, graph);
    }
    glm::vec3 carPosition() const { return world.bodyPose(car->chassis()).position; }
    void placeTarget(const glm::vec3& feet) {
        if (target == physics::BodyId{}) target = addTarget(world, feet);
        world.setBodyPose(target, {feet + glm::vec3(0, 2.0f, 0), glm::quat(1, 0, 0, 0)});
        driver->setTarget(feet, glm::vec3(0.0f), target);
    }
    /// Seconds until the car is within `reach` of the target's feet (flat), or -1 after `limit`.
    float driveUntilNear(const glm::vec3& feet, float reach, float limit) {
        const int steps = static_cast<int>(limit / kStep);
        for (int i = 0; i < steps; ++i) {
            const glm::vec3 before = carPosition();
            driver->step(kStep);
            car->update(kStep);
            world.step(kStep);
            const glm::vec3 at = carPosition();
            driven += glm::distance(before, at);
            buildingSteps += touchesBuilding(world, car->chassis()) ? 1 : 0;
            const float dx = std::abs(at.x - std::round(at.x / 48.0f) * 48.0f);
            const float dz = std::abs(at.z - std::round(at.z / 48.0f) * 48.0f);
            if (std::min(dx, dz) > offStreet) {
                offStreet = std::min(dx, dz);
                worstAt = at;
            }
            glm::vec3 gap = carPosition() - feet;
            gap.y = 0.0f;
            if (glm::length(gap) < reach) return (i + 1) * kStep;
        }
        return -1.0f;
    }
};

TEST(PoliceRoute, PlansAlongTheLanesAndEndsAtTheTarget) {
    const RoadGraph graph = cityGraph();
    RoutePlanner planner(graph);
    std::vector<glm::vec3> route;
    // From the west edge heading east to the far north-east street: around the blocks, never
    // through them, and every point on a street.
    const glm::vec3 from{-80.0f, 0.0f, kEastInnerLaneZ};
    const glm::vec3 target{76.0f, 0.0f, 51.5f};
    const int lane = planner.laneFor(from, {1, 0, 0}, 10.0f);
    ASSERT_GE(lane, 0);
    EXPECT_EQ(graph.lanes[lane].id, "E0_m84_m48");
    ASSERT_TRUE(planner.plan(from, lane, target, route));
    EXPECT_EQ(route.back(), target);
    const float length = routeLength(from, route);
    EXPECT_GT(length, 230.0f);  // the blocks' way round: 156 m across and 98 m up, less the corners
    EXPECT_LT(length, 300.0f);  // and no detour
    for (const glm::vec3& p : route) {
        const bool onStreet = std::abs(p.x - std::round(p.x / 48.0f) * 48.0f) < 8.0f ||
                              std::abs(p.z - std::round(p.z / 48.0f) * 48.0f) < 8.0f;
        EXPECT_TRUE(onStreet) << p.x << ", " << p.z;
    }
    // A car on a lane that runs off the map has nowhere to go.
    const int leaving = graph.findLane("W0_m48_m48");
    ASSERT_GE(leaving, 0);
    EXPECT_FALSE(planner.plan(graph.lanes[leaving].pointAt(5.0f), leaving, target, route));
    EXPECT_TRUE(route.empty());
}

TEST(PoliceChase, ReachesATargetAcrossTheCityThroughTheStreets) {
    // West edge to the far north-east corner: about 260 m of streets, 170 m as the crow flies, with
    // buildings on every block.
    Chase chase({-80.0f, 0.8f, kEastInnerLaneZ}, kHalfPi);
    const glm::vec3 feet{76.0f, 0.0f, 51.5f};
    chase.placeTarget(feet);
    const float seconds = chase.driveUntilNear(feet, 5.0f, 45.0f);
    std::printf("across the city: %.1f s, %.0f m driven, %.1f m off the centre lines at most, %d reversals\n",
                seconds, chase.driven, chase.offStreet, chase.driver->reversals());
    EXPECT_GT(seconds, 0.0f) << "stuck at " << chase.carPosition().x << ", " << chase.carPosition().z
                             << " in state " << policeStateName(chase.driver->state());
    EXPECT_LT(seconds, 35.0f);
    EXPECT_GT(chase.driven, 230.0f);
    EXPECT_EQ(chase.driver->rightings(), 0);
    // On the road all the way (the kerbs are 7 m out), and never against a building.
    EXPECT_LT(chase.offStreet, 7.5f) << "at " << chase.worstAt.x << ", " << chase.worstAt.z;
    EXPECT_EQ(chase.buildingSteps, 0);
}

TEST(PoliceChase, FollowsATargetThatMovesAcrossTheCity) {
    // Nearly at the first place, the target is back at the far corner the car came from: the driver
    // plans again and gets there too; over 300 m of streets in all.
    Chase chase({-80.0f, 0.8f, kEastInnerLaneZ}, kHalfPi);
    const glm::vec3 first{76.0f, 0.0f, 51.5f};
    const glm::vec3 second{-76.0f, 0.0f, -51.5f};
    chase.placeTarget(first);
    EXPECT_GT(chase.driveUntilNear(first, 40.0f, 30.0f), 0.0f);
    chase.placeTarget(second);
    const float seconds = chase.driveUntilNear(second, 5.0f, 45.0f);
    std::printf("moved target: %.1f s after it moved, %.0f m driven in all\n", seconds, chase.driven);
    EXPECT_GT(seconds, 0.0f) << "stuck at " << chase.carPosition().x << ", " << chase.carPosition().z
                             << " in state " << policeStateName(chase.driver->state());
    EXPECT_GT(chase.driven, 300.0f);
    EXPECT_LT(chase.offStreet, 7.5f);
    EXPECT_EQ(chase.buildingSteps, 0);
}

TEST(PoliceChase, TheSameChaseTwiceEndsInTheSamePlace) {
    // Two fresh worlds, the same start and target: bit for bit the same car at every step.
    Chase a({-80.0f, 0.8f, kEastInnerLaneZ}, kHalfPi), b({-80.0f, 0.8f, kEastInnerLaneZ}, kHalfPi);
    const glm::vec3 feet{76.0f, 0.0f, 51.5f};
    a.placeTarget(feet);
    b.placeTarget(feet);
    for (int i = 0; i < 400; ++i) {
        a.driveUntilNear(feet, 0.0f, kStep);
        b.driveUntilNear(feet, 0.0f, kStep);
        ASSERT_EQ(a.carPosition(), b.carPosition()) << "step " << i;
    }
    EXPECT_GT(a.driven, 50.0f);
    EXPECT_EQ(a.world.bodyPose(a.car->chassis()).rotation, b.world.bodyPose(b.car->chassis()).rotation);
}

}  // namespace
}  // namespace traffic::police::testing
