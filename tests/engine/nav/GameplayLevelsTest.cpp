#include <gtest/gtest.h>

#include <array>
#include <string>

#include <fmt/format.h>

#include "app/Registration.h"
#include "engine/core/Node.h"
#include "engine/nav/NavigationService.h"
#include "engine/testing/Harness.h"
#include "shell/ShellServices.h"
#include "shell/ZN_SaveData.h"

namespace engine {
namespace {

class GameplayLevels : public ::testing::TestWithParam<int> {
protected:
    GameplayLevels() {
        app::registerAllTypes();
        ShellServices::clear();
    }
    ~GameplayLevels() override { ShellServices::clear(); }
};

INSTANTIATE_TEST_SUITE_P(Levels, GameplayLevels, ::testing::Range(0, 6));

// Each level gets both meshes when it is switched on, and the autopilot's route is walkable by a mech
// from the spawn point, waypoint to waypoint, each waypoint projected onto the mesh as the AI does
// (some stand inside buildings).
TEST_P(GameplayLevels, BuildMeshesAMechCanWalkTheAutopilotRouteOn) {
    const int level = GetParam();
    testing::Harness h;
    NavigationService* nav = h.runtime().addService(std::make_unique<NavigationService>());
    ZN_SaveData::Instance().CurrentLevel = level;
    ASSERT_TRUE(h.load("ZN_Gameplay"));
    h.step(2);
    for (nav::AgentKind kind : {nav::AgentKind::Pedestrian, nav::AgentKind::Mech})
        ASSERT_NE(nav->mesh(kind), nullptr) << nav->lastError(kind);
    EXPECT_EQ(nav->levelName(), fmt::format("ZN_Gameplay/Levels/Level{}", level));

    const std::string levelPath = fmt::format("/Levels/Level{}", level);
    const Node* spawn = h.find(levelPath + "/SpawnPoint");
    const Node* route = h.find(levelPath + "/Autopilot/Route");
    ASSERT_TRUE(spawn && route);
    ASSERT_GT(route->childCount(), 1u);
    glm::vec3 from = spawn->position();
    std::array<glm::vec3, 64> corners;
    for (std::size_t i = 0; i < route->childCount(); ++i) {
        const glm::vec3 to =
            NavigationService::projectOntoMesh(nav::AgentKind::Mech, route->child(i)->position());
        const nav::PathResult path = nav->findPath(nav::AgentKind::Mech, from, to, corners);
        EXPECT_TRUE(path.complete) << "to waypoint " << i << " at " << to.x << ", " << to.z;
        from = to;
    }
}

}  // namespace
}  // namespace engine
