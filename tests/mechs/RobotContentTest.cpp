// The five robots as the game ships them: their models hold every mesh the templates draw, the
// gameplay scene fields each of them standing on the level's ground, and the MechYard walks them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/ModelFile.h"
#include "engine/render/scene/ModelRenderer.h"
#include "engine/testing/Harness.h"
#include "mechs/GimbalController.h"
#include "mechs/MechControllerAnimated.h"
#include "shell/ShellServices.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SaveData.h"
#include "tests/support/EnemyForces.h"

namespace Halden::Skirmish::testing {
namespace {

/// World heading of a node's forward axis, degrees clockwise from +z.
float heading(const engine::Node& n) {
    // Passing x before z makes +z read 0 and +x read 90. The result lies between -180 and 180, so
    // the 60 degrees compared below is far from the wrap.
    const glm::vec3 f = n.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// The order matters: a robot's position here is also the number in its node name and the value
// stored as the selected player, so "skirmisher" at 3 is Robot3.
const std::vector<std::string> kRobots{"scout", "brawler", "heavy", "skirmisher", "artillery"};

class RobotContentTest : public ::testing::Test {
protected:
    // The harness member exists before this body runs. Types must be registered before a test
    // loads a template or scene, and the shell services are cleared both here and in the
    // destructor so that no state passes between tests.
    RobotContentTest() {
        app::registerAllTypes();
        ShellServices::clear();
    }
    ~RobotContentTest() override { ShellServices::clear(); }
    engine::testing::Harness h;
};

TEST_F(RobotContentTest, EveryDrawnMeshExistsInItsModelAndTheFeetAreBones) {
    h.runtime().activate(std::make_unique<engine::Scene>("Robots"));
    for (const std::string& name : kRobots) {
        SCOPED_TRACE(name);
        std::string error;
        // The template supplies both the renderers and the motor, so one instance is enough to
        // check the drawing data and the wiring together.
        const engine::Template* tmpl = h.content().findTemplate("robots/" + name, error);
        ASSERT_NE(tmpl, nullptr) << error;
        engine::Node* robot = engine::instantiate(*tmpl, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_NE(robot, nullptr);
        std::vector<engine::render::ModelRenderer*> renderers;
        robot->getComponentsInChildren(renderers, true);
        EXPECT_GE(renderers.size(), 12u);
        std::set<std::string> drawn;
        // The model file is loaded afresh for each renderer, so a mesh is looked up in the file
        // that its own renderer names. A failed load ends the test, while a missing mesh is
        // recorded and the loop goes on to report the others.
        for (const auto* r : renderers) {
            engine::render::Model model;
            std::string problem;
            ASSERT_TRUE(engine::render::loadModelFile(h.content().root() / r->model, model, problem))
                << problem;
            EXPECT_NE(model.findMesh(r->mesh), nullptr) << r->model << " " << r->mesh;
            drawn.insert(r->mesh);
        }
        for (const char* part :
             {"Hips", "ThighL", "ShinR", "FootL", "Torso", "Cockpit", "ArmL", "ArmR", "Jetpack"})
            EXPECT_TRUE(drawn.count(part)) << part;
        auto* mech = robot->getComponent<MechControllerAnimated>();
        ASSERT_NE(mech, nullptr);
        // These references are followed just below, so the test has to stop here if one of them is
        // unset.
        ASSERT_TRUE(mech->leftFoot && mech->rightFoot && mech->lookController);
        EXPECT_EQ(mech->leftFoot->name(), "FootL");
        // The vertical pivot must hang below the horizontal one, so that turning the torso carries
        // the pitch with it.
        EXPECT_TRUE(
            mech->lookController->VerticalPivot()->isDescendantOf(*mech->lookController->HorizontalPivot()));
        robot->destroy();
    }
}

TEST_F(RobotContentTest, PlantedFeetDoNotSlideAtWalkingSpeed) {
    ASSERT_TRUE(h.load("MechYard"));
    // With the pilots inactive, the input set below is what drives the robots. It is set once and
    // holds until it is zeroed at the end of the loop.
    h.find("/Pilots")->setActive(false);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kRobots[static_cast<std::size_t>(i)]);
        auto* mech = h.find("/Robot" + std::to_string(i))->getComponent<MechControllerAnimated>();
        mech->SetMovementInputs({0.0f, 0.0f, 1.0f});
        h.advance(2.0f);  // up to speed, in the walk cycle
        int steps = 0;
        float worstSlide = 0.0f;
        // The feet are watched one after the other, 180 frames each, which is three seconds at 60
        // frames a second.
        for (engine::Node* foot : {mech->leftFoot.get(), mech->rightFoot.get()}) {
            bool down = false;
            glm::vec3 plantedAt{0.0f};
            for (int f = 0; f < 180; ++f) {
                h.step();
                // The height is measured in the mech's own space, so its place in the world does
                // not matter. The 0.03 margin counts a foot as planted when it is clearly below
                // the threshold, not while it is still crossing it.
                const bool nowDown = mech->node()->inverseTransformPoint(foot->position()).y <=
                                     mech->footstepDownHeightThreshold - 0.03f;
                // A foot that is already down on the first watched frame also counts as a step,
                // with its position on that frame as the reference.
                if (nowDown && !down) {
                    plantedAt = foot->position();
                    ++steps;
                }
                if (nowDown) worstSlide = std::max(worstSlide, glm::distance(foot->position(), plantedAt));
                down = nowDown;
            }
        }
        // Without this check a foot that never came down would pass, because worstSlide would stay
        // at 0.
        EXPECT_GE(steps, 2);
        // A stride is metres long. Bodies move in physics steps (50 a second) and the legs every
        // frame (60 a second), so a planted foot may shift by up to one step of travel, and back.
        EXPECT_LT(worstSlide, mech->walkSpeed * 0.02f + 0.04f);
        mech->SetMovementInputs(glm::vec3(0.0f));
    }
}

TEST_F(RobotContentTest, TheGameplaySceneFieldsEachRobotStandingOnTheGround) {
    for (int index = 0; index < static_cast<int>(kRobots.size()); ++index) {
        SCOPED_TRACE(index);
        // The selection and the level are stored before the load, so the scene comes up with this
        // robot chosen.
        h.store().setInt(keys::kSelectedPlayer, index);
        ZN_SaveData::Instance().CurrentLevel = 0;
        ASSERT_TRUE(h.load("ZN_Gameplay"));
        h.advance(2.0f);
        // Fielding one robot also means that the other four nodes are absent, not merely inactive.
        for (int other = 0; other < static_cast<int>(kRobots.size()); ++other) {
            engine::Node* n = h.find("/Robots/Robot" + std::to_string(other));
            if (other != index) {
                EXPECT_EQ(n, nullptr) << other;
                continue;
            }
            ASSERT_NE(n, nullptr);
            EXPECT_TRUE(n->activeInHierarchy());
            auto* mech = n->getComponent<MechControllerAnimated>();
            ASSERT_NE(mech, nullptr);
            EXPECT_TRUE(mech->Grounded());
            EXPECT_NEAR(n->position().y, 0.0f, 0.05f);
        }
    }
}

TEST_F(RobotContentTest, TheFieldedRobotAndItsCameraFaceTheSpawnPointsHeading) {
    for (int index = 0; index < static_cast<int>(kRobots.size()); ++index) {
        SCOPED_TRACE(index);
        h.store().setInt(keys::kSelectedPlayer, index);
        ZN_SaveData::Instance().CurrentLevel = 0;
        ASSERT_TRUE(h.load("ZN_Gameplay"));
        switchOffEnemyForces(h);
        // The turn is made after the load, so the heading has to be picked up in the frames that
        // follow. An angle of 60 also keeps a robot left at the default heading of 0 from passing.
        h.find("/Levels/Level0/SpawnPoint")->setLocalEulerAngles(glm::vec3(0.0f, 60.0f, 0.0f));
        h.advance(2.0f);
        const engine::Node* robot = h.find("/Robots/Robot" + std::to_string(index));
        ASSERT_NE(robot, nullptr);
        const auto* mech = robot->getComponent<MechControllerAnimated>();
        // Legs, torso and camera are separate nodes that could disagree, so each heading is
        // checked by itself. The camera is allowed 2 degrees instead of 0.5.
        EXPECT_NEAR(heading(*robot), 60.0f, 0.5f) << "legs";
        EXPECT_NEAR(heading(*mech->lookController->HorizontalPivot()), 60.0f, 0.5f) << "torso";
        EXPECT_NEAR(heading(*h.find("/PlayerCamera/MainCamera")), 60.0f, 2.0f) << "camera";
    }
}

TEST_F(RobotContentTest, MechYardRobotsWalkTheirLoopsAndTheSkirmisherFlies) {
    ASSERT_TRUE(h.load("MechYard"));
    std::vector<glm::vec3> start;
    for (int i = 0; i < 5; ++i)
        start.push_back(h.find("/Robot" + std::to_string(i))->position());
    float highest = 0.0f;
    bool thrusted = false;
    std::vector<float> strongestForward(5, 0.0f);
    auto* skirmisher = h.find("/Robot3")->getComponent<MechControllerAnimated>();
    // Nine seconds at 60 frames a second, 540 frames. Height, thrust and speed are sampled on each
    // of them because the flight may be over by the last one.
    for (int f = 0; f < 60 * 9; ++f) {
        h.step();
        highest = std::max(highest, skirmisher->node()->position().y);
        thrusted = thrusted || skirmisher->Jetpacking();
        for (int i = 0; i < 5; ++i) {
            auto* mech = h.find("/Robot" + std::to_string(i))->getComponent<MechControllerAnimated>();
            // The absolute value is kept, so walking backwards would count as well. The peak must
            // end between 0.48 and 0.52, which fails both a robot that never reaches walking speed
            // and one that exceeds it.
            strongestForward[static_cast<std::size_t>(i)] =
                std::max(strongestForward[static_cast<std::size_t>(i)], std::abs(mech->forwardValue));
        }
    }
    for (int i = 0; i < 5; ++i) {
        engine::Node* n = h.find("/Robot" + std::to_string(i));
        EXPECT_GT(glm::distance(n->position(), start[static_cast<std::size_t>(i)]), 1.0f) << i;
        EXPECT_LT(glm::distance(n->position(), start[static_cast<std::size_t>(i)]), 20.0f)
            << i;                                                                      // a loop, not away
        EXPECT_NEAR(strongestForward[static_cast<std::size_t>(i)], 0.5f, 0.02f) << i;  // walking speed
    }
    EXPECT_TRUE(thrusted) << "highest " << highest;
    EXPECT_GT(highest, 6.0f);
}

TEST_F(RobotContentTest, TheArtilleryTorsoFollowsTheMarker) {
    ASSERT_TRUE(h.load("MechYard"));
    // The torso needs time to turn towards the marker before its facing is measured.
    h.advance(6.0f);
    auto* mech = h.find("/Robot4")->getComponent<MechControllerAnimated>();
    const engine::Node* torso = mech->lookController->HorizontalPivot();
    const engine::Node* marker = h.find("/Marker");
    glm::vec3 toMarker = marker->position() - torso->position();
    // Both vectors are flattened, so a marker above or below the torso does not affect the result.
    toMarker.y = 0.0f;
    glm::vec3 facing = torso->forward();
    facing.y = 0.0f;
    // A dot product of 0.9 allows about 26 degrees to either side of the marker.
    EXPECT_GT(glm::dot(glm::normalize(toMarker), glm::normalize(facing)), 0.9f);
}

}  // namespace
}  // namespace Halden::Skirmish::testing
