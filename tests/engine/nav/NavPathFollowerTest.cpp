/*
 * Moves a point through the world the way a caller of NavPathFollower would: each tick walk asks
 * for a steer point, takes a short step towards it and checks that it is not inside the box. The
 * tests use this for a goal behind a wall and for one inside a building, and ask for a single
 * steer point without a mesh. One follower serves several goals in a row, so replanning is covered
 * as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NavFixtures.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavPathFollower.h"

namespace engine::nav {
namespace {

using testing::kWallMax;
using testing::kWallMin;

/// Walks `position` towards the follower's steer point at `step` metres a tick; returns the ticks
/// taken to come within 0.5 m of `goal` (or `maxTicks`), failing if it ever enters `box`.
int walk(NavPathFollower& follower, NavMesh* mesh, glm::vec3& position, const glm::vec3& goal, int maxTicks,
         const glm::vec3& boxMin, const glm::vec3& boxMax) {
    const float step = 0.25f;
    for (int tick = 0; tick < maxTicks; ++tick) {
        // Goal and steer point are both taken at the walker's own height, so distances are
        // horizontal and the walker never climbs.
        const glm::vec3 flatGoal(goal.x, position.y, goal.z);
        if (glm::distance(flatGoal, position) < 0.5f) return tick;
        glm::vec3 target = follower.steerPoint(mesh, position, goal);
        target.y = position.y;
        const glm::vec3 d = target - position;
        const float len = glm::length(d);
        // The step is cut to the distance left, so a target 0.1 m away is reached and not
        // overshot. The length check avoids dividing by zero when the walker already stands on the
        // target.
        if (len > 1e-4f) position += d * (std::min(step, len) / len);
        // Passing the same point twice turns the segment test into a point test.
        EXPECT_FALSE(testing::crossesFootprint(position, position, boxMin, boxMax))
            << "inside the wall at " << position.x << ", " << position.z;
    }
    // Running out of ticks returns maxTicks, so callers take a smaller result as arrival.
    return maxTicks;
}

TEST(NavPathFollower, AWalkerFollowingItGoesAroundTheWallToTheGoal) {
    std::string error;
    auto mesh = NavMesh::build(testing::wallWorld(), AgentKind::Mech, "Fixture", error);
    ASSERT_TRUE(mesh) << error;
    NavPathFollower follower(2.0f);
    glm::vec3 position(-6.0f, 0.0f, 0.0f);
    const glm::vec3 goal(6.0f, 0.0f, 0.0f);
    // 400 ticks of 0.25 m allow 100 m, while the way round the wall's end is about 24 m at its
    // shortest.
    EXPECT_LT(walk(follower, mesh.get(), position, goal, 400, kWallMin, kWallMax), 400);
    EXPECT_FALSE(follower.atUnreachableEnd(position));

    // The goal moves to the other side again: the follower plans anew and goes back around.
    const glm::vec3 back(-6.0f, 0.0f, 2.0f);
    // The walk starts where the last one ended, with the same follower and its old path.
    EXPECT_LT(walk(follower, mesh.get(), position, back, 400, kWallMin, kWallMax), 400);
}

TEST(NavPathFollower, WithoutAMeshItSteersStraightAtTheGoal) {
    NavPathFollower follower;
    const glm::vec3 goal(6.0f, 0.0f, 0.0f);
    EXPECT_EQ(follower.steerPoint(nullptr, {-6.0f, 0.0f, 0.0f}, goal), goal);
    EXPECT_EQ(follower.cornerCount(), 0u);
}

TEST(NavPathFollower, AGoalInsideABuildingEndsBesideItAndSaysSo) {
    NavGeometry g;
    g.addGround({-20.0f, -20.0f}, {20.0f, 20.0f});
    const glm::vec3 min(-5.0f, 0.0f, -5.0f);
    const glm::vec3 max(5.0f, 6.0f, 5.0f);
    g.addBox((min + max) * 0.5f, max - min);
    std::string error;
    auto mesh = NavMesh::build(g, AgentKind::Mech, "Fixture", error);
    ASSERT_TRUE(mesh) << error;
    NavPathFollower follower(2.0f);
    glm::vec3 position(-15.0f, 0.0f, 0.0f);
    const glm::vec3 inside(0.0f, 0.0f, 0.0f);
    // All 300 ticks must be used up: the goal is 5 m from the nearest face, so the walker cannot
    // come within 0.5 m of it from outside.
    EXPECT_EQ(walk(follower, mesh.get(), position, inside, 300, min, max), 300);
    EXPECT_TRUE(follower.atUnreachableEnd(position));
    // It waits on the west side, the one it came from.
    EXPECT_LT(position.x, min.x);
}

}  // namespace
}  // namespace engine::nav
