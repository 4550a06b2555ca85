/*
 * Checks that a crowd leads walkers round a wall without touching it or each other, repeats itself
 * exactly, survives a change of mesh, reuses freed slots and still moves without a mesh. The first
 * two tests share Swap, which sends two walkers to each other's starting points on the mesh from
 * wallMesh. Time passes only through update, in steps of 1/60 s, so the loop limits are simulated
 * time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NavFixtures.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/NavMesh.h"

namespace engine::nav {
namespace {

using testing::kWallMax;
using testing::kWallMin;

std::unique_ptr<NavMesh> wallMesh() {
    std::string error;
    auto mesh = NavMesh::build(testing::wallWorld(), AgentKind::Pedestrian, "Fixture", error);
    // A failed build is reported here, but null is still returned, because ASSERT_TRUE cannot be
    // used in a function that returns a value.
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// Looks at x and z only, and a point exactly on the wall's edge counts as outside.
bool insideWall(const glm::vec3& p) {
    return p.x > kWallMin.x && p.x < kWallMax.x && p.z > kWallMin.z && p.z < kWallMax.z;
}

/// Two walkers changing sides of the wall, meeting on the way round.
struct Swap {
    const glm::vec3 west{-6.0f, 0.0f, 0.0f};
    const glm::vec3 east{6.0f, 0.0f, 0.0f};
    Crowd crowd{4};
    int a = -1;
    int b = -1;

    explicit Swap(NavMesh* mesh) {
        crowd.useMesh(mesh);
        a = crowd.add(west);
        b = crowd.add(east);
        crowd.moveTo(a, east);
        crowd.moveTo(b, west);
    }
    bool arrived() const {
        return glm::length(crowd.position(a) - east) < 0.5f && glm::length(crowd.position(b) - west) < 0.5f;
    }
};

TEST(Crowd, WalkersGoRoundTheWallToTheirTargetsTheSameWayEveryRun) {
    auto mesh = wallMesh();
    ASSERT_TRUE(mesh);
    Swap first(mesh.get());
    // A second crowd with the same setup and the same steps. Its positions are compared below
    // without any tolerance, so a difference in the last bit fails the test.
    Swap second(mesh.get());
    int frames = 0;
    // At most 2400 frames, which is 40 s of simulated time.
    for (; frames < 60 * 40 && !first.arrived(); ++frames) {
        first.crowd.update(1.0f / 60.0f);
        second.crowd.update(1.0f / 60.0f);
        ASSERT_FALSE(insideWall(first.crowd.position(first.a)) || insideWall(first.crowd.position(first.b)));
        ASSERT_GT(glm::length(first.crowd.position(first.a) - first.crowd.position(first.b)), 0.5f)
            << "walked through each other at frame " << frames;
        ASSERT_EQ(first.crowd.position(first.a), second.crowd.position(second.a));
        ASSERT_EQ(first.crowd.position(first.b), second.crowd.position(second.b));
    }
    EXPECT_TRUE(first.arrived()) << "after " << frames << " frames";
}

TEST(Crowd, KeepsItsWalkersAndTheirTargetsAcrossARebuiltMesh) {
    auto mesh = wallMesh();
    ASSERT_TRUE(mesh);
    Swap swap(mesh.get());
    for (int i = 0; i < 120; ++i)
        swap.crowd.update(1.0f / 60.0f);
    const glm::vec3 before = swap.crowd.position(swap.a);
    // The level's mesh is rebuilt: the old one goes after the crowd has let go of it.
    auto rebuilt = wallMesh();
    swap.crowd.useMesh(nullptr);
    mesh.reset();
    swap.crowd.useMesh(rebuilt.get());
    EXPECT_EQ(swap.crowd.count(), 2);
    // No update has run since the position was taken, so any shift comes from putting the walker
    // on the new mesh.
    EXPECT_LT(glm::length(swap.crowd.position(swap.a) - before), 0.1f);
    // moveTo is not called again, so the walkers can only arrive if the crowd kept their targets
    // through the swap.
    for (int i = 0; i < 60 * 40 && !swap.arrived(); ++i)
        swap.crowd.update(1.0f / 60.0f);
    EXPECT_TRUE(swap.arrived());
}

TEST(Crowd, FullCrowdRefusesAndAFreedSlotIsReused) {
    auto mesh = wallMesh();
    Crowd crowd(2);
    crowd.useMesh(mesh.get());
    const int a = crowd.add({-6.0f, 0.0f, 5.0f});
    const int b = crowd.add({-6.0f, 0.0f, -5.0f});
    EXPECT_EQ(crowd.add({-6.0f, 0.0f, 0.0f}), -1);
    crowd.remove(a);
    EXPECT_FALSE(crowd.active(a));
    // The new walker gets the very index that was freed, so an index kept after remove can come to
    // mean another walker.
    EXPECT_EQ(crowd.add({6.0f, 0.0f, 0.0f}), a);
    EXPECT_TRUE(crowd.active(b));
    EXPECT_EQ(crowd.count(), 2);
}

TEST(Crowd, WithoutAMeshWalkersGoStraightAtTheirSpeed) {
    Crowd crowd(1);
    CrowdWalker walker;
    walker.maxSpeed = 2.0f;
    const int a = crowd.add({0.0f, 0.0f, 0.0f}, walker);
    crowd.moveTo(a, {10.0f, 0.0f, 0.0f});
    for (int i = 0; i < 60; ++i)
        crowd.update(1.0f / 60.0f);
    // 60 steps of 1/60 s at 2 m/s make 2 m; the tolerance takes up the rounding of the added
    // steps.
    EXPECT_NEAR(crowd.position(a).x, 2.0f, 1e-3f);
    EXPECT_EQ(crowd.position(a).z, 0.0f);
    // Ten more seconds are enough for 20 m with only 8 m left, so a walker that did not stop would
    // end far beyond the target.
    for (int i = 0; i < 600; ++i)
        crowd.update(1.0f / 60.0f);
    EXPECT_EQ(crowd.position(a), glm::vec3(10.0f, 0.0f, 0.0f)) << "stops on its target";
}

}  // namespace
}  // namespace engine::nav
