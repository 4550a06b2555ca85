// The player's rig in the real gameplay scene: the fielded robot walks where its torso aims
// under scripted input, the chase camera keeps it in view through a turn and never passes
// through a wall behind it, and each robot carries what the player's controls need.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Registration.h"
#include "camera/CameraShaker.h"
#include "camera/CameraTarget.h"
#include "camera/effects/RumbleManager.h"
#include "camera/vehicle/VehicleCamera.h"
#include "combat/Damageable.h"
#include "combat/Vehicle.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/testing/Harness.h"
#include "mechs/GimbalController.h"
#include "mechs/MechController.h"
#include "mechs/control/MechInputSimple.h"
#include "mission/JetpackFuel.h"
#include "mission/UIFillBarController.h"
#include "shell/ShellServices.h"
#include "shell/StoredKeys.h"
#include "tests/support/EnemyForces.h"

namespace Halden::Skirmish {
namespace {

using engine::input::KeyCode;

// Removes the height so that lengths and directions are measured on the ground plane. A purely
// vertical vector becomes zero, so callers that normalize the result need some horizontal part in
// it.
glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

// Gives each test a freshly loaded scene in which the robot has landed and the camera has settled.
// The two node pointers belong to the scene held by the harness and stay null when a path is not
// found, so check them before calling the helpers, which dereference the robot directly.
class GameplayPlayer : public ::testing::Test {
protected:
    // Types are registered before the load, which has to create the scene's components. The load
    // is checked with EXPECT because ASSERT returns from the function and cannot be used in a
    // constructor.
    GameplayPlayer() {
        app::registerAllTypes();
        ShellServices::clear();
        EXPECT_TRUE(h.load("ZN_Gameplay"));
        // The player's controls and camera alone: the levels' enemies stay out of these tests.
        switchOffEnemyForces(h);
        h.advance(1.0f);  // the robot is placed and lands; the camera closes in
        robot = h.find("/Robots/Robot0");
        camera = h.find("/PlayerCamera/MainCamera");
    }
    // Leaves no shell state for the next test. This body runs before the harness member is
    // destroyed.
    ~GameplayPlayer() override { ShellServices::clear(); }

    engine::Node& torso() { return *robot->getComponent<MechController>()->lookController->horizontalPivot; }
    /// Degrees between where the camera looks and the robot's torso.
    float offAxis() const {
        const glm::vec3 to = glm::normalize(torsoPoint() - camera->position());
        // The clamp matters when the camera looks straight at the torso: rounding can lift the dot
        // product just over 1, where acos gives NaN. A dot product of 1 gives 0 degrees, and 0.5
        // gives 60.
        return glm::degrees(std::acos(std::clamp(glm::dot(to, camera->forward()), -1.0f, 1.0f)));
    }
    glm::vec3 torsoPoint() const {
        return robot->getComponent<CameraSystem::CameraTarget>()->LookTarget()->position();
    }

    engine::testing::Harness h;
    engine::Node* robot = nullptr;
    engine::Node* camera = nullptr;
};

TEST_F(GameplayPlayer, TheFieldedRobotTakesTheCameraAndWalksTwentyMetresWhereItAims) {
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(robot->activeInHierarchy());
    auto* input = robot->getComponentInChildren<MechInputSimple>();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->Initialized());
    auto* rig = h.find("/PlayerCamera")->getComponent<VehicleCamera>();
    EXPECT_EQ(rig->TargetVehicle(), robot->getComponent<Vehicle>());
    EXPECT_LT(offAxis(), 20.0f);

    // Aim right with a drag, keeping the robot in view all through the turn.
    const float before = torso().eulerAngles().y;
    float worst = 0.0f;
    for (int i = 0; i < 90; ++i) {
        h.input().moveMouse(glm::vec2(12.0f, 0.0f));
        h.step();
        // Sampled on each frame, so a moment in which the camera lags behind the turn counts even
        // if it has caught up by the end.
        worst = std::max(worst, offAxis());
    }
    h.advance(1.0f);
    // The remainder wraps the difference into -180 to 180 degrees. From 350 to 60 the raw
    // difference is -290, which becomes a right turn of 70. A turn of more than 180 degrees would
    // read as negative.
    const float turned = std::remainder(torso().eulerAngles().y - before, 360.0f);
    EXPECT_GT(turned, 45.0f);
    // Half the field of view is the angle from the centre of the picture to its edge: with 60
    // degrees, the torso may be at most 30 off the axis.
    const float halfView = camera->getComponent<engine::render::Camera>()->fieldOfView * 0.5f;
    EXPECT_LT(worst, halfView) << "the robot left the picture mid-turn";

    // The legs swing round under the torso as they start; from then on the robot walks where
    // the torso aims.
    const glm::vec3 aim = glm::normalize(flat(torso().forward()));
    const glm::vec3 start = robot->position();
    // Straight-line ground distance from the given point, not the length of the path walked, so
    // walking in a circle would not satisfy the waits below.
    const auto walkedFrom = [&](glm::vec3 from) { return glm::length(flat(robot->position() - from)); };
    h.input().keyDown(KeyCode::W);
    // The first 5 m only get the robot moving. The direction is measured from the point reached
    // here, so the curve made while the legs swing round does not bend the measured path.
    ASSERT_TRUE(h.runUntil([&] { return walkedFrom(start) >= 5.0f; }, 6.0f));
    const glm::vec3 underway = robot->position();
    // The result is kept rather than asserted at once, so the key is released before a failed
    // assertion can leave the test.
    const bool walked = h.runUntil([&] { return walkedFrom(underway) >= 20.0f; }, 12.0f);
    h.input().keyUp(KeyCode::W);
    ASSERT_TRUE(walked) << walkedFrom(underway) << " m";
    const glm::vec3 path = glm::normalize(flat(robot->position() - underway));
    // A dot product of 0.95 allows about 18 degrees between path and aim; the 0.9 for the legs
    // below allows about 26.
    EXPECT_GT(glm::dot(path, aim), 0.95f)
        << "aim " << aim.x << "," << aim.z << " path " << path.x << "," << path.z;
    EXPECT_GT(glm::dot(glm::normalize(flat(robot->forward())), aim), 0.9f)
        << "the legs turned to the movement";
    EXPECT_LT(offAxis(), halfView);
}

TEST_F(GameplayPlayer, TheChaseCameraStopsInFrontOfAWallBehindTheRobot) {
    ASSERT_NE(robot, nullptr);
    // Taken once and kept for the whole test. Later distances are projections on this same axis,
    // even if the torso turns in the meantime.
    const glm::vec3 back = -glm::normalize(flat(torso().forward()));
    const float freeDistance = glm::dot(flat(camera->position() - robot->position()), back);
    // The wall is going to stand 6 m behind the robot. If the camera already rested closer than
    // that, the wall would never be in its way and the checks below would prove nothing.
    ASSERT_GT(freeDistance, 6.0f) << "the chase view sits behind the robot";

    // A building wall 6 m behind the robot, across the camera's line. The camera comes in
    // front of it at the first physics step after it stands there.
    const float wallAt = 6.0f;
    const glm::vec3 wallFace = robot->position() + back * wallAt;
    engine::Node* wall = h.runtime().activeScene()->createRoot("Wall");
    // The box is 1 m thick and centred on its node, so moving it half a metre further back puts
    // its near side on the wall face. It is 20 m high, so raising it 10 m puts its bottom edge
    // level with the robot's position.
    wall->setPosition(wallFace + back * 0.5f + glm::vec3(0, 10, 0));
    wall->setRotation(torso().rotation());
    wall->addComponent<engine::BoxCollider>()->setSize(glm::vec3(60.0f, 20.0f, 1.0f));
    // Signed distance from the wall face: negative on the robot's side, positive inside or beyond
    // the wall. A camera 5.5 m behind the robot's starting point gives -0.5, one at 6.2 m gives
    // 0.2.
    const auto inFrontOfWall = [&] { return glm::dot(flat(camera->position() - wallFace), back); };
    h.step(2);
    EXPECT_LT(inFrontOfWall(), 0.05f);
    EXPECT_GT(inFrontOfWall(), -1.0f) << "it rests at the wall, not further in";

    // Backing towards the wall: the camera is squeezed, never pushed through.
    h.input().keyDown(KeyCode::S);
    // The robot starts at -6 on this scale and backs up until it is within 2.5 m of the wall, or
    // until 240 frames have passed. The check after the loop tells the two endings apart.
    for (int i = 0; i < 240 && glm::dot(flat(robot->position() - wallFace), back) < -2.5f; ++i) {
        h.step();
        ASSERT_LT(inFrontOfWall(), 0.05f) << "frame " << i << ": the camera went into the wall";
        ASSERT_LT(offAxis(), 60.0f) << "frame " << i;
    }
    h.input().keyUp(KeyCode::S);
    EXPECT_GT(glm::dot(flat(robot->position() - wallFace), back), -3.5f) << "the robot backed up to the wall";

    wall->destroy();
    h.input().keyDown(KeyCode::W);
    h.advance(1.0f);
    h.input().keyUp(KeyCode::W);
    h.advance(2.0f);
    // Measured from the robot's present position, since it has walked away from where the free
    // distance was first taken.
    EXPECT_NEAR(glm::dot(flat(camera->position() - robot->position()), back), freeDistance, 1.5f)
        << "without the wall the chase view is back where it was";
}

TEST_F(GameplayPlayer, HitsAndHardLandingsShakeTheCameraButWalkingDoesNot) {
    ASSERT_NE(robot, nullptr);
    auto* manager = h.runtime().single<Effects::RumbleManager>();
    ASSERT_NE(manager, nullptr);
    float strongest = 0.0f;
    // The handler stays connected for the whole test, and each phase reads the highest level since
    // the last reset.
    manager->onRumble.connect([&](float level) { strongest = std::max(strongest, level); });
    h.advance(0.5f);
    EXPECT_EQ(strongest, 0.0f) << "standing still shakes nothing";

    auto* torsoPool = h.find("/Robots/Robot0/Structure/Torso")->getComponent<Damageable>();
    torsoPool->Damage(5.0f, torsoPoint(), nullptr, nullptr);
    h.advance(0.1f);
    EXPECT_GT(strongest, 0.3f) << "a hit";

    // Lets the rumble of the hit run out before the reset; otherwise its tail would be counted as
    // walking.
    h.advance(1.0f);
    strongest = 0.0f;
    h.input().keyDown(KeyCode::W);  // walking, footsteps and all
    h.advance(1.5f);
    h.input().keyUp(KeyCode::W);
    EXPECT_LT(strongest, 0.01f) << "walking";

    // Dropped from 40 m it lands hard.
    auto* body = robot->getComponent<engine::Rigidbody>();
    body->setPosition(robot->position() + glm::vec3(0, 40, 0));
    body->setVelocity(glm::vec3(0.0f));
    auto* motor = robot->getComponent<MechController>();
    // The motor must first be seen off the ground. Right after the move it may still report the
    // ground it stood on, and the wait for the landing would then end at once.
    ASSERT_TRUE(h.runUntil([&] { return !motor->Grounded(); }, 1.0f));
    ASSERT_TRUE(h.runUntil([&] { return motor->Grounded(); }, 6.0f));
    h.advance(0.1f);
    // The highest level was not reset after the walk, but the walk stayed below 0.01, so a value
    // above 0.7 can only come from the drop.
    EXPECT_GT(strongest, 0.7f) << "a hard landing, harder than a hit";
}

// Does not use the fixture, whose constructor loads the scene: here the settings have to be in the
// store before the load.
TEST(GameplayPlayerSettings, TheStoredLookSensitivityAndInvertedLookReachTheRobotsInput) {
    app::registerAllTypes();
    ShellServices::clear();
    struct Case {
        float sensitivity;
        int invert;
        float speed;
        bool inverted;
    };
    for (const Case c :
         {Case{2.0f, 1, 120.0f, true}, Case{0.5f, 0, 30.0f, false}, Case{99.0f, 0, 180.0f, false}}) {
        engine::testing::Harness h;
        h.store().setFloat(keys::kLookSensitivity, c.sensitivity);
        h.store().setInt(keys::kInvertY, c.invert);
        ASSERT_TRUE(h.load("ZN_Gameplay"));
        h.step(2);
        auto* input = h.find("/Robots/Robot0")->getComponentInChildren<MechInputSimple>();
        ASSERT_NE(input, nullptr);
        EXPECT_FLOAT_EQ(input->LookRotationSpeed(), c.speed) << c.sensitivity;
        EXPECT_EQ(input->InvertMouseVertical(), c.inverted) << c.sensitivity;
        ShellServices::clear();
    }
}

TEST_F(GameplayPlayer, TheJetpackBurnsTheFuelTheGaugeShowsAndItComesBackOnTheGround) {
    auto* fuel = robot->find("PlayerControls")->getComponent<JetpackFuel>();
    ASSERT_NE(fuel, nullptr);
    ASSERT_NE(fuel->Motor(), nullptr);
    ASSERT_TRUE(fuel->fuelGauge);
    EXPECT_FLOAT_EQ(fuel->fuelGauge->FillAmount(), 1.0f);
    h.input().keyDown(KeyCode::Space);  // jump...
    h.advance(0.1f);
    // The key has to come up here, so that the next key-down counts as a second press and not as
    // one long jump.
    h.input().keyUp(KeyCode::Space);
    h.advance(0.2f);
    h.input().keyDown(KeyCode::Space);  // ...and press again in the air: the jetpack thrusts
    h.advance(1.5f);
    const float inFlight = fuel->fuelGauge->FillAmount();
    EXPECT_LT(inFlight, 0.9f);
    // The gauge shows the share of fuel left, so 40 of 100 would read 0.4. Both values are read
    // with no frame in between, so they have to agree.
    EXPECT_FLOAT_EQ(inFlight, fuel->currentFuel / fuel->maxFuel);
    h.input().keyUp(KeyCode::Space);
    h.advance(6.0f);
    // Only a rise is required, not a full tank: the six seconds also include the time it takes to
    // fall back to the ground.
    EXPECT_GT(fuel->fuelGauge->FillAmount(), inFlight);
}

TEST_F(GameplayPlayer, ADestroyedRobotIsCircledWithALevelHorizon) {
    engine::Node* rig = h.find("/PlayerCamera");
    robot->find("Structure/Torso")->getComponent<Damageable>()->Destroy();
    h.advance(2.0f);  // the wreck topples
    const glm::vec3 wreck = robot->position();
    // The camera's sideways axis has no height when the horizon is level; 0.02 allows a roll of
    // about one degree.
    EXPECT_NEAR(camera->right().y, 0.0f, 0.02f)
        << "the horizon stays level: the view does not roll with the wreck";
    EXPECT_GT(glm::dot(camera->forward(), glm::normalize(wreck - camera->position())), 0.95f);
    const glm::vec3 before = rig->position();
    h.advance(1.0f);
    EXPECT_GT(glm::distance(rig->position(), before), 1.0f) << "it circles the wreck";
    // Having moved more than a metre while keeping the same ground distance to the wreck, within
    // half a metre, is what tells circling from drifting away.
    EXPECT_NEAR(glm::distance(flat(rig->position()), flat(wreck)), glm::distance(flat(before), flat(wreck)),
                0.5f);
}

}  // namespace
}  // namespace Halden::Skirmish
