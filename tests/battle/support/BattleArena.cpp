#include "tests/battle/support/BattleArena.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "app/Registration.h"
#include "combat/Damageable.h"
#include "combat/Team.h"
#include "combat/triggerables/ProjectileLauncher.h"
#include "engine/content/Instantiate.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "mechs/ai/AIAssignment.h"
#include "mechs/ai/AIController.h"
#include "mechs/ai/CombatZone.h"
#include "mechs/ai/PatrolRoute.h"
#include "radar/Trackable.h"
#include "radar/Tracker.h"
#include "radar/TrackerTargetSelector.h"

namespace battle {
namespace {

using namespace Halden::Skirmish;

constexpr std::string_view kCityScene = "ZN_Gameplay";
constexpr std::string_view kCityLevel = "Level0";
constexpr const char* kRobots[] = {"robots/scout", "robots/brawler", "robots/heavy", "robots/skirmisher",
                                   "robots/artillery"};
// The city's north-south roads (x of their centre lines) and the lanes either side of a centre.
constexpr float kRoads[] = {-48.0f, 0.0f, 48.0f};
constexpr float kLaneOffset = 3.0f;
// A team's first row stands this far from the middle of the map, the next rows behind it.
constexpr float kFrontRow = 20.0f;
constexpr float kRowSpacing = 6.5f;
// The combat zone: the whole street grid.
constexpr float kZoneSize = 160.0f;

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("battle arena: " + what);
}

Team* team(engine::ContentLibrary& content, const char* name) {
    std::string error;
    const engine::TypeInfo* type = engine::TypeRegistry::instance().find(typeid(Team));
    auto* t = dynamic_cast<Team*>(content.findAsset(name, type, error));
    if (!t) fail(std::string(name) + ": " + error);
    return t;
}

/// Keeps only the fight's services and the city of one level active: the shell, the player
/// and the level's own enemies never wake up.
void keepOnlyTheCity(engine::Scene& scene) {
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        engine::Node* root = scene.root(i);
        root->setActive(root->name() == "FightServices" || root->name() == "Levels");
    }
    engine::Node* levels = scene.find("/Levels");
    if (!levels) fail(std::string(kCityScene) + " has no /Levels");
    for (std::size_t i = 0; i < levels->childCount(); ++i) {
        engine::Node* level = levels->child(i);
        level->setActive(level->name() == kCityLevel);
    }
    engine::Node* city = levels->find(kCityLevel);
    if (!city) fail(std::string(kCityScene) + " has no /Levels/" + std::string(kCityLevel));
    for (const char* gone : {"SpawnPoint", "CombatZone", "Enemies"}) {
        if (engine::Node* n = city->find(gone)) n->setActive(false);
    }
}

/// Where the `slot`th robot of a team of `count` stands: columns on the lanes of the north-south
/// roads, rows stepping back from the middle. `side` is -1 for the south team, +1 for the north.
glm::vec3 startOf(int slot, int count, float side) {
    constexpr int kColumns = 6;
    const int columns = std::min(count, kColumns);
    const int column = slot % columns;
    const int row = slot / columns;
    // With fewer robots than lanes, one lane per road first, so every road sees a fight.
    const int road = columns <= 3 ? column : column / 2;
    const float lane = columns <= 3 ? 0.0f : (column % 2 ? kLaneOffset : -kLaneOffset);
    return {kRoads[road] + lane, 0.0f, side * (kFrontRow + kRowSpacing * static_cast<float>(row))};
}

}  // namespace

BattleArena::BattleArena(ArenaOptions options) : options_(options) {
    if (options_.mechs < 2) fail("needs at least 2 mechs, got " + std::to_string(options_.mechs));
    app::registerAllTypes();
    engine::testing::Harness::Options h;
    h.physicsThreads = options_.physicsThreads;
    h.seed = options_.seed;
    harness_ = std::make_unique<engine::testing::Harness>(h);

    std::unique_ptr<engine::Scene> scene = harness_->content().buildScene(kCityScene);
    if (!scene) fail(std::string(kCityScene) + " failed to build (errors logged)");
    keepOnlyTheCity(*scene);
    harness_->runtime().activate(std::move(scene));
    placeRobots(options_.mechs);
    countShots();
}

BattleArena::~BattleArena() = default;

void BattleArena::placeRobots(int count) {
    engine::ContentLibrary& content = harness_->content();
    Team* player = team(content, "teams/player");
    Team* enemy = team(content, "teams/enemy");
    engine::Scene& scene = *harness_->runtime().activeScene();

    // Built inactive and switched on at the end, as a loaded level is: every robot, route and
    // assignment exists before the first of them wakes up.
    engine::Node* battle = scene.createRoot("Battle");
    battle->setActive(false);
    engine::Node* zoneNode = battle->createChild("CombatZone");
    auto* zone = zoneNode->addComponent<CombatZone>();
    zone->bounds.size = glm::vec3(kZoneSize, 40.0f, kZoneSize);

    const int south = count / 2;
    for (int i = 0; i < count; ++i) {
        const bool onPlayerTeam = i < south;
        const float side = onPlayerTeam ? -1.0f : 1.0f;
        const int slot = onPlayerTeam ? i : i - south;
        const glm::vec3 start = startOf(slot, onPlayerTeam ? south : count - south, side);
        // The far end of the patrol: somewhere in the other team's half of the same street.
        const glm::vec3 goal{start.x + engine::Random::range(-1.5f, 1.5f), 0.0f,
                             -side * engine::Random::range(kFrontRow, 70.0f)};

        engine::Node* holder = battle->createChild("Mech" + std::to_string(i));
        engine::Node* routeNode = holder->createChild("Route");
        auto* route = routeNode->addComponent<PatrolRoute>();
        for (const glm::vec3& at : {start, goal}) {
            engine::Node* w = routeNode->createChild("Waypoint" + std::to_string(route->waypoints.size()));
            w->setPosition(at);
            route->waypoints.emplace_back(w);
        }

        std::string error;
        const engine::Template* t = content.findTemplate(kRobots[i % 5], error);
        if (!t) fail(std::string(kRobots[i % 5]) + ": " + error);
        const float yaw = onPlayerTeam ? 0.0f : 180.0f;
        engine::Node* robot = engine::instantiate(
            *t, start, glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)), holder);
        if (!robot) fail(std::string(kRobots[i % 5]) + " failed to instantiate (errors logged)");
        robot->setName("Robot");

        Team* own = onPlayerTeam ? player : enemy;
        Team* other = onPlayerTeam ? enemy : player;
        robot->getComponent<Radar::Trackable>()->team = own;
        engine::Node* radar = robot->find("Radar");
        engine::Node* controls = robot->find("AIControls");
        if (!radar || !controls) fail(std::string(kRobots[i % 5]) + " has no Radar or AIControls node");
        radar->getComponent<Radar::Tracker>()->trackableTeams = {other};
        radar->getComponent<Radar::TrackerTargetSelector>()->selectableTeams = {other};
        controls->setActive(true);

        auto* assignment = holder->addComponent<AIAssignment>();
        assignment->controller = controls->getComponent<Mechs::AIController>();
        assignment->patrolRoute = route;
        assignment->combatZone = zone;
        robots_.emplace_back(robot);
    }
    battle->setActive(true);
}

void BattleArena::countShots() {
    // The weapons are mounted when the robots start: the first frame.
    step(1);
    std::vector<ProjectileLauncher*> launchers;
    harness_->runtime().findAll(launchers);
    for (ProjectileLauncher* launcher : launchers) {
        launcher->onProjectileLaunched.connect([shots = shots_](engine::Node*) { ++*shots; }, launcher->id());
    }
}

float BattleArena::damageTaken() const {
    float lost = 0.0f;
    std::vector<Damageable*> parts;
    for (const auto& robot : robots_) {
        if (!robot) continue;
        parts.clear();
        robot->getComponentsInChildren(parts, true);
        for (const Damageable* d : parts)
            lost += d->HealthCapacity() - d->CurrentHealth();
    }
    return lost;
}

}  // namespace battle
