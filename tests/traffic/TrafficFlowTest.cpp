#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <glm/geometric.hpp>

#include "tests/traffic/CityDrive.h"
#include "tests/traffic/TeeJunction.h"
#include "traffic/RoadGraphFile.h"
#include "traffic/TrafficFlow.h"

using namespace traffic;
using traffic::testing::CityDrive;
using traffic::testing::driveCity;
using traffic::testing::kCityStep;

namespace {

RoadGraph tee() {
    RoadGraphRead read = readRoadGraph(traffic::testing::teeJunction().dump(), "tee.json");
    EXPECT_TRUE(read.graph);
    return std::move(*read.graph);
}

/// A world with at most one thing standing on the road.
struct Obstacle : TrafficSurroundings {
    std::optional<glm::vec3> at;
    float clearAhead(int, const glm::vec3& from, const glm::vec3& heading, float range) const override {
        if (!at) return range;
        const glm::vec3 to = *at - from;
        const float ahead = glm::dot(to, heading);
        const float aside = glm::length(to - heading * ahead);
        return ahead >= 0.0f && aside < 1.5f ? std::min(ahead, range) : range;
    }
};

/// Runs `flow` from `time` for `seconds`, returning the time reached.
double run(TrafficFlow& flow, double time, double seconds, const TrafficSurroundings& world) {
    const int steps = static_cast<int>(seconds / kCityStep + 0.5);
    for (int i = 0; i < steps; ++i, time += kCityStep)
        flow.step(kCityStep, time, world);
    return time;
}

}  // namespace

TEST(TrafficFlow, ACarStopsAtRedBeforeTheStopLineAndGoesOnGreen) {
    TrafficFlow flow(tee(), 4, 1);
    const int wj = flow.graph().findLane("WJ");
    const float laneLength = flow.graph().lanes[wj].length();
    // Lights: the west-east phase has green for 14 s, amber 3 s, all red 1.5 s; then the north
    // arm until 37 s. At 20 s the car coming from the west has red until 37 s.
    ASSERT_EQ(flow.signalFor(wj, 20.0), Signal::Red);
    const int slot = flow.place(wj, 0.0f, 10.0f);
    const TrafficSurroundings open;
    double t = run(flow, 20.0, 16.0, open);
    const TrafficCar& car = flow.cars()[slot];
    EXPECT_EQ(car.lane, wj);
    EXPECT_LT(car.speed, 0.1f) << "standing at the red light";
    EXPECT_LE(car.along, laneLength) << "not past the stop line";
    EXPECT_GT(car.along, laneLength - 4.0f) << "up to the line, not short of it";
    t = run(flow, t, 8.0, open);
    EXPECT_TRUE(!car.active || car.lane != wj) << "gone on after green at 37 s (t = " << t << ")";
}

TEST(TrafficFlow, ACarStopsForABodyOnItsLaneAndDrivesOnWhenItMoves) {
    TrafficFlow flow(tee(), 4, 1);
    const int wj = flow.graph().findLane("WJ");
    Obstacle world;
    world.at = glm::vec3(-25.0f, 0.0f, 2.0f);  // a mech standing on the lane
    const int slot = flow.place(wj, 0.0f, 12.0f);
    double t = run(flow, 0.0, 8.0, world);
    const TrafficCar& car = flow.cars()[slot];
    const float nose = car.position.x + car.length * 0.5f;
    EXPECT_LT(car.speed, 0.1f);
    EXPECT_LT(nose, -25.0f) << "stopped short of it";
    EXPECT_GT(nose, -25.0f - 6.0f) << "close behind it, not far off";
    world.at.reset();
    run(flow, t, 4.0, world);
    EXPECT_GT(car.position.x, -20.0f) << "drove on once the way was clear";
}

TEST(TrafficFlow, CityTrafficKeepsItsDensityNeverOverlapsAndRepeatsForTheSameSeed) {
    const CityDrive two = driveCity(7, 120.0);
    EXPECT_GE(two.active, 36) << "the city neither empties nor stops filling";
    // Two cars' centres closer than 2 m would be two cars in one place: at a junction a
    // crossing car drives through another, or one car runs into the one ahead.
    EXPECT_GE(two.closest, 2.0f) << "closest two cars came within " << two.closest << " m";
    // With red lights half the time a city car averages a fifth of its lane speed or so; a
    // jammed grid would fall far below that.
    EXPECT_GT(two.averageSpeed, 2.0f) << "cars average more than 2 m/s: the grid does not jam";
    EXPECT_EQ(driveCity(7, 30.0).hash, driveCity(7, 30.0).hash);
    EXPECT_NE(driveCity(7, 30.0).hash, driveCity(8, 30.0).hash);
}
