// The map of buildings settles only sight lines a ray would find blocked, settles many of them,
// and follows the static geometry when a building goes.

#include <random>

#include <glm/gtc/quaternion.hpp>

#include "radar/BuildingOccupancy.h"
#include "radar/LineOfSight.h"
#include "tests/radar/RadarFixture.h"

namespace Halden::Skirmish::Radar::testing {
namespace {

using BuildingOccupancyTest = RadarFixture;

TEST_F(BuildingOccupancyTest, BlocksOnlyWhatARayFindsBlocked) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spot(-80.0f, 80.0f), edge(3.0f, 20.0f), height(0.0f, 30.0f);
    std::uniform_int_distribution<int> turn(0, 4);
    for (int i = 0; i < 40; ++i) {
        const glm::vec3 size(edge(random), edge(random), edge(random));
        engine::Node* b = building({spot(random), size.y * 0.5f - 1.0f, spot(random)}, size);
        // Quarter turns count; the odd 30 degree turn must be left to the rays.
        const int t = turn(random);
        const float angle = t == 4 ? glm::radians(30.0f) : glm::half_pi<float>() * static_cast<float>(t);
        b->setRotation(glm::angleAxis(angle, glm::vec3(0, 1, 0)));
    }
    // A building on a layer the sight lines do not look at.
    building({0, 5, 0}, {30, 10, 30})->setLayer(engine::physics::kIgnoreRaycastLayer);
    frame();
    physics_->syncTransforms();
    BuildingOccupancy map;
    map.refresh(runtime_, *physics_);
    ASSERT_FALSE(map.empty());

    std::vector<engine::RaycastHit> hits;
    int hidden = 0, settled = 0;
    for (int i = 0; i < 3000; ++i) {
        SightQuery q;
        q.origin = {spot(random), height(random), spot(random)};
        q.aimPoint = {spot(random), height(random), spot(random)};
        q.range = i % 7 ? 500.0f : 30.0f;
        const bool visible = lineOfSightClear(q, hits);
        const bool blocked = sightThroughBuilding(q, map);
        ASSERT_FALSE(visible && blocked)
            << "query " << i << " from " << q.origin.x << "," << q.origin.y << "," << q.origin.z << " to "
            << q.aimPoint.x << "," << q.aimPoint.y << "," << q.aimPoint.z;
        hidden += visible ? 0 : 1;
        settled += blocked ? 1 : 0;
    }
    EXPECT_GT(hidden, 600) << "the scene hides enough to mean something";
    EXPECT_GT(settled, hidden / 3) << "the map settles a good share of the hidden lines";
}

TEST_F(BuildingOccupancyTest, FollowsABuildingThatGoesOrMoves) {
    engine::Node* wall = building({0, 0, 50}, {40, 20, 12});  // the map knows cells wholly inside boxes
    frame();
    BuildingOccupancy map;
    SightQuery q;
    q.aimPoint = {0, 0, 100};
    q.range = 500.0f;
    map.refresh(runtime_, *physics_);
    EXPECT_TRUE(sightThroughBuilding(q, map));
    wall->setPosition({100, 0, 50});
    frame();
    map.refresh(runtime_, *physics_);
    EXPECT_FALSE(sightThroughBuilding(q, map)) << "moved out of the way";
    wall->setPosition({0, 0, 50});
    frame();
    map.refresh(runtime_, *physics_);
    EXPECT_TRUE(sightThroughBuilding(q, map));
    wall->destroy();
    runtime_.flushDestroys();
    map.refresh(runtime_, *physics_);
    EXPECT_FALSE(sightThroughBuilding(q, map)) << "gone";
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing
