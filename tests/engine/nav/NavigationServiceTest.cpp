/*
 * Runs a NavigationService next to a PhysicsService in a Runtime and checks when it builds, keeps
 * and drops its meshes. Each test changes the scene or the areas, calls frame, and only then looks
 * at the result. buildCount tells a rebuild from a mesh that was kept. Where there is no mesh, the
 * queries are expected to answer as if the ground were open, so the game can go on.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "NavFixtures.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavigationService.h"
#include "engine/physics/scene/MeshCollider.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"

namespace engine {
namespace {

using nav::AgentKind;
using nav::testing::kWallMax;
using nav::testing::kWallMin;

class NavigationServiceTest : public ::testing::Test {
protected:
    NavigationServiceTest() {
        registerPhysicsTypes();
        rt_.addService(std::make_unique<PhysicsService>());
        nav_ = rt_.addService(std::make_unique<NavigationService>());
        scene_ = &rt_.activate(std::make_unique<Scene>("Town"));
    }

    /// An inactive level node with 40 x 40 m of ground and the fixture wall, as static colliders.
    Node* wallLevel(const char* name) {
        // The level is switched off before it gets its children, so its colliders do not count
        // until a test activates it.
        Node* level = scene_->createRoot(name);
        level->setActive(false);
        Node* ground = level->createChild("Ground");
        ground->addComponent<MeshCollider>()->setShape(MeshColliderShape::Plane, {40.0f, 0.0f, 40.0f});
        Node* wall = level->createChild("Wall");
        // The node sits at the middle of the wall, (0, 1.5, 0), and the collider spreads its size
        // of 2 x 3 x 20 m around it.
        wall->setLocalPosition((kWallMin + kWallMax) * 0.5f);
        wall->addComponent<BoxCollider>()->setSize(kWallMax - kWallMin);
        return level;
    }

    void frame() { rt_.frame(1.0f / 60.0f); }

    Runtime rt_;
    // Both pointers refer to objects handed over to rt_, which owns them, so they must not be
    // deleted here.
    NavigationService* nav_ = nullptr;
    Scene* scene_ = nullptr;
};

TEST_F(NavigationServiceTest, BuildsTheMeshesWhenALevelIsSwitchedOnAndOnlyWhenStaticGeometryChanges) {
    Node* level = wallLevel("Level3");
    frame();
    // Nothing static yet: no mesh, the reason names the scene, and queries answer as in open ground.
    EXPECT_EQ(nav_->mesh(AgentKind::Mech), nullptr);
    EXPECT_NE(nav_->lastError(AgentKind::Mech).find("'Town'"), std::string::npos)
        << nav_->lastError(AgentKind::Mech);
    std::array<glm::vec3, 16> corners;
    const glm::vec3 a(-6.0f, 0.0f, 0.0f);
    const glm::vec3 b(6.0f, 0.0f, 0.0f);
    nav::PathResult straight = nav_->findPath(AgentKind::Mech, a, b, corners);
    // Start and goal only. The check has to stop the test on failure, since corners[1] is read
    // next.
    ASSERT_EQ(straight.count, 2u);
    EXPECT_EQ(corners[1], b);

    level->setActive(true);
    frame();
    ASSERT_NE(nav_->mesh(AgentKind::Mech), nullptr) << nav_->lastError(AgentKind::Mech);
    ASSERT_NE(nav_->mesh(AgentKind::Pedestrian), nullptr) << nav_->lastError(AgentKind::Pedestrian);
    EXPECT_EQ(NavigationService::currentMesh(AgentKind::Mech), nav_->mesh(AgentKind::Mech));
    EXPECT_EQ(nav_->levelName(), "Town/Level3");
    const nav::PathResult around = nav_->findPath(AgentKind::Mech, a, b, corners);
    ASSERT_TRUE(around.complete);
    EXPECT_TRUE(around.count >= 3u);
    EXPECT_FALSE(nav::testing::pathCrossesFootprint({corners.data(), around.count}, kWallMin, kWallMax));
    // The checks below compare with this number, so they do not depend on how many builds it took
    // to get here.
    const int builds = nav_->buildCount();

    // A moving body (a mech spawning in the gap) is not static geometry: no rebuild.
    Node* mech = scene_->createRoot("Mech");
    mech->setLocalPosition({-6.0f, 1.0f, 0.0f});
    // The Rigidbody is what makes this a moving body; a box collider alone is what the level's
    // wall has, and that one counts as static.
    mech->addComponent<Rigidbody>();
    mech->addComponent<BoxCollider>()->setSize({2.0f, 2.0f, 2.0f});
    frame();
    EXPECT_EQ(nav_->buildCount(), builds);

    // New areas rebuild once; the same areas again do not.
    const std::vector<nav::NavArea> road{
        nav::NavArea::rect({-20.0f, -1.0f, 12.0f}, {20.0f, 2.0f, 16.0f}, nav::AreaType::Road)};
    nav_->setAreas(road);
    frame();
    EXPECT_EQ(nav_->buildCount(), builds + 1);
    nav_->setAreas(road);
    frame();
    EXPECT_EQ(nav_->buildCount(), builds + 1);
    nav::AreaType area;
    // z = 14 is the middle of the road strip from 12 to 16, well away from its edges.
    ASSERT_TRUE(nav_->mesh(AgentKind::Mech)->areaAt({0.0f, 0.0f, 14.0f}, area));
    EXPECT_EQ(area, nav::AreaType::Road);

    // Switching the level off takes its meshes away.
    level->setActive(false);
    // The meshes go during the frame, so a pointer taken from mesh() earlier must not be used
    // after it.
    frame();
    EXPECT_EQ(nav_->mesh(AgentKind::Mech), nullptr);
}

TEST_F(NavigationServiceTest, ALevelWithNothingWalkableIsAnErrorNamingItAndPlaysInStraightLines) {
    Node* level = scene_->createRoot("Harbour");
    Node* cliff = level->createChild("Cliff");
    // The triangle stands upright in the plane x = 0, so it has no surface to walk on.
    cliff->addComponent<MeshCollider>()->setMesh({{0, 0, 0}, {0, 3, 0}, {0, 0, 3}}, {0, 1, 2});
    // A solid box would offer its top as ground. As a trigger it must not count, and the level is
    // still expected to have nothing walkable.
    cliff->addComponent<BoxCollider>()->setIsTrigger(true);
    frame();
    for (AgentKind kind : {AgentKind::Pedestrian, AgentKind::Mech}) {
        EXPECT_EQ(nav_->mesh(kind), nullptr);
        const std::string& error = nav_->lastError(kind);
        // Both colliders sit on Cliff, so the name runs down to that node. In the test above they
        // are spread over Ground and Wall, and the name stops at their parent, Level3.
        EXPECT_NE(error.find("'Town/Harbour/Cliff'"), std::string::npos) << error;
        EXPECT_NE(error.find(nav::agentKindName(kind)), std::string::npos) << error;
    }
    glm::vec3 p;
    // Without a mesh the query succeeds and hands back the point it was given, unchanged.
    EXPECT_TRUE(nav_->nearestPoint(AgentKind::Mech, {3.0f, 0.0f, 1.0f}, p));
    EXPECT_EQ(p, glm::vec3(3.0f, 0.0f, 1.0f));
    nav::NavRayHit hit;
    // The ray runs along x = 0, right where the cliff stands, and still reports no hit, because
    // the answer comes from the missing mesh and not from the colliders.
    EXPECT_FALSE(nav_->raycast(AgentKind::Mech, {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 5.0f}, hit));
}

}  // namespace
}  // namespace engine
