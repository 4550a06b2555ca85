// The robots' combat HUD in the real gameplay scene: the scope places robots by bearing and
// distance, the weapon list shows the fielded robot's guns, and enemies carry their own names.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "combat/Vehicle.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Node.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/HUDRadar.h"
#include "hud/HUDRadarWidget.h"
#include "hud/HUDTargetBoxes.h"
#include "radar/Trackable.h"
#include "radar/Tracker.h"
#include "shell/ShellServices.h"
#include "shell/ZN_SaveData.h"
#include "tests/support/EnemyForces.h"

namespace Halden::Skirmish::Radar {
namespace {

// Loads the gameplay scene with the enemy forces switched off, so that a test meets only the
// contacts it creates itself, and lets it run for one second before looking up the player's robot.
class RobotHud : public ::testing::Test {
protected:
    RobotHud() {
        app::registerAllTypes();
        ShellServices::clear();
        // A failed load only records an error here, because the fatal ASSERT macros cannot be used
        // in a constructor. The robot may then be null, which is why the tests begin by asserting
        // that it isn't.
        EXPECT_TRUE(h.load("ZN_Gameplay"));
        switchOffEnemyForces(h);
        h.advance(1.0f);
        robot = h.find("/Robots/Robot0");
    }
    // Runs before the harness member is destroyed, so the shared services are emptied while the
    // scene still exists and nothing set up here carries over into the next test.
    ~RobotHud() override { ShellServices::clear(); }

    engine::testing::Harness h;
    engine::Node* robot = nullptr;
};

// Returns the first variable with the key "Label". Without one the result is an empty string, so a
// missing label fails the comparison with a robot's name instead of crashing.
std::string labelOf(const Trackable& t) {
    for (const auto& v : t.variables) {
        if (v.key == "Label") return v.stringValue;
    }
    return {};
}

// Moves one contact round the robot and reads back where its widget sits on the scope, checking
// angle and distance from the centre separately.
TEST_F(RobotHud, TheScopePlacesARobotByItsBearingAndDistance) {
    ASSERT_NE(robot, nullptr);
    auto* radar = robot->getComponentInChildren<HUDRadar>();
    auto* tracker = robot->find("Radar")->getComponent<Tracker>();
    ASSERT_TRUE(radar && tracker && !tracker->trackableTeams.empty());
    tracker->lineOfSight = false;  // the scope's mapping, not the city's walls, is measured here
    engine::Node* enemy = h.runtime().activeScene()->createRoot("Enemy");
    auto* trackable = enemy->addComponent<Trackable>();
    // Takes the first tracked team, since the widget is looked for in the first container below.
    trackable->team = tracker->trackableTeams[0];

    struct Case {
        glm::vec3 local;   // from the robot: x right, z ahead
        float bearingDeg;  // on the scope, counter-clockwise from its right
    };
    // The bearing is atan2(z, x) of the local offset. For (-39, -39) that is -135, written as 225,
    // at a distance of about 55; for (-40, 5) it is about 172.9 at a distance of about 40.
    const Case cases[] = {{{0, 0, 50}, 90}, {{45, 0, 0}, 0}, {{-39, 0, -39}, 225}, {{-40, 0, 5}, 173}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearingDeg);
        // The offset is turned into a world position through the robot's own transform, so the
        // expected bearings hold whichever way the robot faces after the load.
        enemy->setPosition(robot->transformPoint(c.local));
        h.advance(0.3f);
        // Must stop the test on failure, as the next line takes entry 0 for granted. A count of
        // exactly one also shows that the entry belongs to this enemy and no other contact.
        ASSERT_EQ(radar->radarWidgetContainers[0].usedCount(), 1);
        auto* widget = radar->radarWidgetContainers[0].cachedComponents[0].component.get();
        const glm::vec2 at = widget->node()->getComponent<engine::ui::RectTransform>()->anchoredPosition;
        const float radius = glm::length(at);
        // 40 to 60 m away: clearly off the centre and inside the rim.
        EXPECT_GT(radius, 0.3f * radar->equatorRadius);
        EXPECT_LT(radius, 0.8f * radar->equatorRadius);
        float bearing = glm::degrees(std::atan2(at.y, at.x));
        // Brings atan2's negative half into 0 to 360, so -135 becomes 225. The limit is -1 and not
        // 0 because the contact on the right may read slightly below zero, say -0.5, and must stay
        // near 0 instead of jumping to 359.5.
        if (bearing < -1.0f) bearing += 360.0f;
        EXPECT_NEAR(bearing, c.bearingDeg, 4.0f);
    }
}

TEST_F(RobotHud, TheWeaponListShowsEachGunOfTheRobotOnItsOwnRow) {
    ASSERT_NE(robot, nullptr);
    engine::Node* list = robot->find("PlayerControls/CombatHUD/Canvas/WeaponList");
    ASSERT_NE(list, nullptr);
    // A set drops duplicates, so two rows drawn at the same height leave one entry and the size
    // check at the end fails.
    std::set<float> rowTops;
    int rows = 0;
    for (std::size_t i = 0; i < list->childCount(); ++i) {
        engine::Node* row = list->child(i);
        // Rows that are switched off are not on screen, so they count neither as guns nor as
        // positions.
        if (!row->activeInHierarchy()) continue;
        ++rows;
        EXPECT_EQ(row->find("Label")->getComponent<engine::ui::Text>()->text, "Machine Gun");
        rowTops.insert(row->getComponent<engine::ui::RectTransform>()->anchoredPosition.y);
    }
    EXPECT_EQ(rows, 2);             // the scout's two arm guns
    EXPECT_EQ(rowTops.size(), 2u);  // stacked, not drawn over each other
}

TEST_F(RobotHud, TheJetNozzlesGlowWhileTheRobotFliesAndCoolOnTheGround) {
    ASSERT_NE(robot, nullptr);
    std::vector<engine::render::MeshRenderer*> glows;
    for (int i = 0; i < 2; ++i) {
        engine::Node* n = robot->find("Hips/Gimbal/Torso/Fins/Jet/Tube" + std::to_string(i) + "/Glow");
        ASSERT_NE(n, nullptr);
        glows.push_back(n->getComponent<engine::render::MeshRenderer>());
    }
    // Reads the material again on each call, so every check sees the glow of that moment. The
    // first nozzle stands for both; the second is compared with it once, at full thrust.
    auto glowAlpha = [&] { return glows[0]->material.color().a; };
    h.advance(0.2f);
    EXPECT_LT(glowAlpha(), 0.05f);
    // Two separate presses are needed: the first makes the robot leave the ground, and only a new
    // press while it is airborne fires the jets. Holding the key from the start would not test
    // that.
    h.input().keyDown(engine::input::KeyCode::Space);  // jump...
    h.advance(0.1f);
    h.input().keyUp(engine::input::KeyCode::Space);
    h.advance(0.2f);
    h.input().keyDown(engine::input::KeyCode::Space);  // ...and thrust in the air
    h.advance(1.0f);
    EXPECT_GT(glowAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(glows[1]->material.color().a, glowAlpha());
    h.input().keyUp(engine::input::KeyCode::Space);
    // Four seconds leave time to fall back to the ground and for the glow to fade below the same
    // limit as before the jump.
    h.advance(4.0f);
    EXPECT_LT(glowAlpha(), 0.05f);
}

// Uses its own harness instead of the fixture, because it reloads the scene for six levels and
// needs the enemies that the fixture switches off.
TEST(EnemyNames, EnemyRobotsCarryNamesOfTheirOwnOnEveryLevel) {
    app::registerAllTypes();
    ShellServices::clear();
    engine::testing::Harness h;
    // The names of the robots the player may field, from their templates.
    std::set<std::string> playerNames;
    for (const char* name :
         {"robots/scout", "robots/brawler", "robots/heavy", "robots/skirmisher", "robots/artillery"}) {
        std::string error;
        engine::TemplateRef robotTemplate;
        robotTemplate.tmpl = h.content().findTemplate(name, error);
        const Vehicle* v = engine::templateComponent<Vehicle>(robotTemplate);
        ASSERT_NE(v, nullptr) << name << ": " << error;
        playerNames.insert(v->label);
    }
    int enemies = 0;
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE(level);
        // Set before the load, so that the scene comes up on this level.
        ZN_SaveData::Instance().CurrentLevel = level;
        ASSERT_TRUE(h.load("ZN_Gameplay"));
        engine::Node* force = h.find("/Levels/Level" + std::to_string(level) + "/Enemies");
        ASSERT_NE(force, nullptr);
        std::vector<Vehicle*> robots;
        force->getComponentsInChildren(robots, true);
        for (Vehicle* r : robots) {
            SCOPED_TRACE(r->label);
            ++enemies;
            EXPECT_FALSE(playerNames.contains(r->label));
            // What the target box and the hologram show.
            EXPECT_EQ(labelOf(*r->node()->getComponent<Trackable>()), r->label);
        }
    }
    // Guards against a hollow pass: if no robots were found under the levels, the name checks
    // above would never run.
    EXPECT_GT(enemies, 6);
    ShellServices::clear();
}

}  // namespace
}  // namespace Halden::Skirmish::Radar
