#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "NavFixtures.h"
#include "engine/nav/NavMesh.h"

namespace engine::nav {
namespace {

using testing::kWallMax;
using testing::kWallMin;

std::unique_ptr<NavMesh> buildOrFail(const NavGeometry& g, AgentKind kind) {
    std::string error;
    auto mesh = NavMesh::build(g, kind, "Fixture", error);
    EXPECT_NE(mesh, nullptr) << error;
    return mesh;
}

class EveryKind : public ::testing::TestWithParam<AgentKind> {};
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::Values(AgentKind::Pedestrian, AgentKind::Mech),
                         [](const ::testing::TestParamInfo<AgentKind>& p) {
                             return std::string(agentKindName(p.param));
                         });

TEST_P(EveryKind, AWallBlocksTheStraightLineAndThePathGoesAroundIt) {
    auto mesh = buildOrFail(testing::wallWorld(), GetParam());
    ASSERT_TRUE(mesh);
    const glm::vec3 a(-6.0f, 0.0f, 0.0f);
    const glm::vec3 b(6.0f, 0.0f, 0.0f);
    const float radius = agentSize(GetParam()).radius;

    NavRayHit hit;
    EXPECT_TRUE(mesh->raycast(a, b, hit));
    EXPECT_LT(hit.fraction, 1.0f);
    // Stopped in front of the wall, a walker's radius off it (to within a cell).
    EXPECT_NEAR(hit.position.x, kWallMin.x - radius, cellSize(GetParam()) + 0.15f);

    std::array<glm::vec3, 32> corners;
    const PathResult path = mesh->findPath(a, b, corners);
    ASSERT_TRUE(path.complete);
    ASSERT_GE(path.count, 3u);
    const std::span<const glm::vec3> used(corners.data(), path.count);
    EXPECT_FALSE(testing::pathCrossesFootprint(used, kWallMin, kWallMax));
    EXPECT_NEAR(used.front().x, a.x, 0.3f);
    EXPECT_NEAR(used.back().x, b.x, 0.3f);
    // Around an end of the wall, not through a gap.
    bool roundsAnEnd = false;
    for (const glm::vec3& c : used)
        roundsAnEnd |= std::abs(c.z) >= kWallMax.z;
    EXPECT_TRUE(roundsAnEnd);
}

TEST_P(EveryKind, OpenGroundIsWalkedStraight) {
    auto mesh = buildOrFail(testing::wallWorld(), GetParam());
    ASSERT_TRUE(mesh);
    NavRayHit hit;
    EXPECT_FALSE(mesh->raycast({-10.0f, 0.0f, -15.0f}, {10.0f, 0.0f, -15.0f}, hit));
    EXPECT_EQ(hit.fraction, 1.0f);
    std::array<glm::vec3, 8> corners;
    EXPECT_EQ(mesh->findPath({-10.0f, 0.0f, -15.0f}, {10.0f, 0.0f, -15.0f}, corners).count, 2u);
}

TEST(NavMesh, APointInsideABuildingProjectsToTheNearestWalkablePoint) {
    NavGeometry g;
    g.addGround({-20.0f, -20.0f}, {20.0f, 20.0f});
    g.addBox({0.0f, 3.0f, 0.0f}, {10.0f, 6.0f, 10.0f});
    auto mesh = buildOrFail(g, AgentKind::Mech);
    ASSERT_TRUE(mesh);
    glm::vec3 p;
    ASSERT_TRUE(mesh->nearestPoint({3.0f, 0.0f, 0.5f}, p));
    // The east face is nearest: out by the mech's radius, at ground height, same z.
    EXPECT_NEAR(p.x, 5.0f + agentSize(AgentKind::Mech).radius, cellSize(AgentKind::Mech) + 0.15f);
    EXPECT_NEAR(p.y, 0.0f, 0.3f);
    EXPECT_NEAR(p.z, 0.5f, 0.5f);
    // From the middle the roof is nearer than any wall, but no one can get up there: the street it is.
    ASSERT_TRUE(mesh->nearestPoint({0.0f, 0.0f, 0.0f}, p));
    EXPECT_NEAR(p.y, 0.0f, 0.3f);
    EXPECT_GE(std::max(std::abs(p.x), std::abs(p.z)), 5.0f);
    // Nothing walkable within the search box: no point, and `p` untouched.
    const glm::vec3 before = p;
    EXPECT_FALSE(mesh->nearestPoint({100.0f, 0.0f, 0.0f}, p));
    EXPECT_EQ(p, before);
}

/// 60 x 40 m of ground, a road along x with |z| < 4, and, when asked, a crossing over it at 20 < x < 24.
NavGeometry roadWorld(bool withCrossing) {
    NavGeometry g;
    g.addGround({-30.0f, -20.0f}, {30.0f, 20.0f});
    g.addArea(NavArea::strip({-30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}, 8.0f, AreaType::Road));
    if (withCrossing)
        g.addArea(NavArea::strip({22.0f, 0.0f, -4.0f}, {22.0f, 0.0f, 4.0f}, 4.0f, AreaType::Crossing));
    return g;
}

TEST(NavMesh, PedestriansCrossTheRoadOnlyAtACrossing) {
    const glm::vec3 a(0.0f, 0.0f, -10.0f);
    const glm::vec3 b(0.0f, 0.0f, 10.0f);
    std::array<glm::vec3, 32> corners;

    auto crossing = buildOrFail(roadWorld(true), AgentKind::Pedestrian);
    ASSERT_TRUE(crossing);
    const PathResult path = crossing->findPath(a, b, corners);
    ASSERT_TRUE(path.complete);
    // Every point of the path on the road band lies on the crossing.
    for (std::size_t i = 1; i < path.count; ++i) {
        const glm::vec3 from = corners[i - 1];
        const glm::vec3 to = corners[i];
        for (int s = 0; s <= 100; ++s) {
            const glm::vec3 p = from + (to - from) * (static_cast<float>(s) / 100.0f);
            if (std::abs(p.z) < 3.9f) {
                EXPECT_GT(p.x, 19.9f) << "on the road at " << p.x << ", " << p.z;
                EXPECT_LT(p.x, 24.1f) << "on the road at " << p.x << ", " << p.z;
            }
        }
    }
    AreaType area;
    ASSERT_TRUE(crossing->areaAt({22.0f, 0.0f, 0.0f}, area));
    EXPECT_EQ(area, AreaType::Crossing);

    // Without a crossing the far pavement cannot be reached at all.
    auto noCrossing = buildOrFail(roadWorld(false), AgentKind::Pedestrian);
    ASSERT_TRUE(noCrossing);
    EXPECT_FALSE(noCrossing->findPath(a, b, corners).complete);

    // Mechs walk the road: straight over.
    auto mech = buildOrFail(roadWorld(false), AgentKind::Mech);
    ASSERT_TRUE(mech);
    const PathResult straight = mech->findPath(a, b, corners);
    EXPECT_TRUE(straight.complete);
    EXPECT_EQ(straight.count, 2u);
}

TEST(NavMesh, TheSameGeometryBuildsTheSameMesh) {
    const NavGeometry g = roadWorld(true);
    auto first = buildOrFail(g, AgentKind::Pedestrian);
    auto second = buildOrFail(g, AgentKind::Pedestrian);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->contentHash(), second->contentHash());
    EXPECT_NE(first->contentHash(), buildOrFail(roadWorld(false), AgentKind::Pedestrian)->contentHash());
}

TEST(NavMesh, AMeshThatCannotBeBuiltIsAnErrorNamingTheLevelAndTheKind) {
    NavGeometry wallOnly;  // one upright triangle: nothing to stand on
    wallOnly.addTriangles({{0, 0, 0}, {0, 3, 0}, {0, 0, 3}}, {0, 1, 2});
    const struct {
        const char* name;
        NavGeometry geometry;
        const char* why;
    } cases[] = {
        {"empty", NavGeometry{}, "no static colliders"},
        {"nothing walkable", wallOnly, "nothing is walkable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(NavMesh::build(c.geometry, AgentKind::Mech, "Harbour", error), nullptr);
        EXPECT_NE(error.find("'Harbour'"), std::string::npos) << error;
        EXPECT_NE(error.find("mech"), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::nav
