// The mission world as a level file places it: every component by its content name, and the
// detonator's events bound to the wanted-level actions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "combat/CombatTypes.h"
#include "combat/projectiles/Detonator.h"
#include "engine/testing/Harness.h"
#include "mission/world/MissionWorldTypes.h"
#include "mission/world/VehicleGun.h"
#include "mission/world/colision_detect.h"
#include "mission/world/phys_sphere_scr.h"
#include "mission/world/targetCameraFollow.h"

namespace mission_world_testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLevel = R"({"nodes": [
  {"name": "StarOne", "active": false, "components": [{"type": "one_star", "police_cr": "/PoliceCar"}]},
  {"name": "StarTwo", "active": false}, {"name": "EnemyOne", "active": false},
  {"name": "EnemyTwo", "active": false}, {"name": "StarFive", "active": false},
  {"name": "PoliceCar", "active": false, "components": [
    {"type": "vehicle_fire", "fireslot": "./Muzzle", "one": ".", "two": "/Player"},
    {"type": "vehicle_fire_new", "fireslot": "./Muzzle", "one": ".", "two": "/Player"}],
   "children": [{"name": "Muzzle"}]},
  {"name": "Player", "components": [{"type": "colision_detect"}, {"type": "hana_On", "enabled": false}]},
  {"name": "Mission", "components": [
    {"type": "LEVEL_MISSION"},
    {"type": "phys_sphere_scr", "radius": 12.5, "star_one": "/StarOne", "star_four": "/StarFive",
     "helicopter": "/EnemyOne"},
    {"type": "police_Ai_instance", "police_car": "/PoliceCar", "police_spawn": "/Mission"},
    {"type": "robo_spawn", "_robo_ai_spawn": "/Mission"},
    {"type": "vehicle_destruct", "enabled": false},
    {"type": "DisableAfterTime", "time": 3, "enabled": false},
    {"type": "Rotate", "enabled": false},
    {"type": "look_at_player", "target": "/Player", "enabled": false},
    {"type": "targetCameraFollow", "player": "/Player", "offset": [0, 4, -8], "smothspeed": 2.5},
    {"type": "triger_get"}]},
  {"name": "Blast", "components": [
    {"type": "Detonator", "star_two": "/StarTwo", "enemy_one": "/EnemyOne", "enemy_two": "/EnemyTwo",
     "star_five": "/StarFive",
     "onDetonating": [{"target": "/Blast#DetonatorWantedLevel", "call": "mode_three"}],
     "onDetonated": [{"target": "/Blast#DetonatorWantedLevel", "call": "five_star"}]},
    {"type": "DetonatorWantedLevel"}]}
]})";

struct LevelFiles {
    fs::path root;
    LevelFiles() {
        std::random_device rd;
        root = fs::temp_directory_path() /
               ("ironstride-mission-world-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(root / "scenes");
        std::ofstream(root / "scenes" / "FreeCity.json") << kLevel;
    }
    ~LevelFiles() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

TEST(MissionWorldContent, ALevelPlacesEveryComponentAndBindsTheDetonatorsActions) {
    registerMissionWorldTypes();
    Halden::Skirmish::registerCombatTypes();
    colision_detect::resetStarForTests();
    LevelFiles files;
    engine::testing::Harness::Options options;
    options.contentRoot = files.root;
    engine::testing::Harness h(options);
    ASSERT_TRUE(h.load("FreeCity"));

    auto* sphere = h.find("/Mission")->getComponent<phys_sphere_scr>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->radius, 12.5f);
    EXPECT_EQ(sphere->star_one.get(), h.find("/StarOne"));
    EXPECT_FALSE(h.find("/PoliceCar")->activeSelf());
    auto* follow = h.find("/Mission")->getComponent<targetCameraFollow>();
    EXPECT_EQ(follow->offset, glm::vec3(0.0f, 4.0f, -8.0f));
    EXPECT_NE(h.find("/PoliceCar")->getComponent<vehicle_fire_new>(), nullptr);
    EXPECT_NE(h.find("/PoliceCar")->getComponent<vehicle_fire>(), nullptr);

    auto* detonator = h.find("/Blast")->getComponent<Halden::Skirmish::Detonator>();
    detonator->detonatingDuration = 0.5f;
    detonator->Detonate();
    EXPECT_TRUE(h.find("/StarTwo")->activeSelf());
    EXPECT_TRUE(h.find("/EnemyOne")->activeSelf());
    EXPECT_TRUE(h.find("/EnemyTwo")->activeSelf());
    EXPECT_FALSE(h.find("/StarFive")->activeSelf());
    h.advance(0.6f);
    EXPECT_TRUE(h.find("/StarFive")->activeSelf());
}

}  // namespace
}  // namespace mission_world_testing
