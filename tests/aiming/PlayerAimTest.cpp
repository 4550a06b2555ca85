// The player's robot in the real gameplay scene: the crosshair ray starts at the following
// camera and points the guns, the reticule sits on the aim point, and the torso locks onto a
// selected target in front until the player aims or key T switches the lock off.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "aiming/GimballedVehicleAutoAim.h"
#include "aiming/RaycastAim.h"
#include "aiming/ReticuleController.h"
#include "app/Registration.h"
#include "engine/core/Node.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/scene/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "mechs/GimbalController.h"
#include "mechs/MechController.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"
#include "shell/ShellServices.h"
#include "tests/support/EnemyForces.h"
#include "weapons/AimAssist.h"
#include "weapons/Weapons.h"

namespace Halden::Skirmish {
namespace {

using engine::input::KeyCode;

// Loads the gameplay scene with every type registered and the enemy forces switched off, then runs
// it for a second before looking up the robot and its camera. Both lookups can give null, so each
// test asserts on them before use.
class PlayerAim : public ::testing::Test {
protected:
    PlayerAim() {
        app::registerAllTypes();
        // The service hooks are static and outlive a test, so they are cleared before the scene
        // loads and again in the destructor.
        ShellServices::clear();
        EXPECT_TRUE(h.load("ZN_Gameplay"));
        switchOffEnemyForces(h);
        h.advance(1.0f);
        robot = h.find("/Robots/Robot0");
        camera = h.find("/PlayerCamera/MainCamera");
    }
    ~PlayerAim() override { ShellServices::clear(); }

    engine::Node& torso() const {
        return *robot->getComponent<MechController>()->lookController->horizontalPivot;
    }
    /// Degrees the torso turns left or right to face `point`.
    float torsoOff(glm::vec3 point) const {
        // In the torso's own space z is ahead and x is to the side, so the angle ignores height: a
        // local point (10, 3, 10) gives 45 degrees, one straight behind gives 180. Callers take
        // the absolute value because the sign only tells the side.
        const glm::vec3 local = torso().inverseTransformPoint(point);
        return glm::degrees(std::atan2(local.x, local.z));
    }
    void pressT() {
        // The key is down for one step and up for the next, so a following call is seen as a new
        // press.
        h.input().keyDown(KeyCode::T);
        h.step();
        h.input().keyUp(KeyCode::T);
        h.step();
    }

    engine::testing::Harness h;
    engine::Node* robot = nullptr;
    engine::Node* camera = nullptr;
};

TEST_F(PlayerAim, TheCrosshairRayStartsAtTheCameraAndPointsTheGunsAndTheReticule) {
    ASSERT_NE(robot, nullptr);
    ASSERT_NE(camera, nullptr);
    auto* aim = robot->getComponentInChildren<RaycastAim>();
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->aimRaycastOrigin.get(), camera);
    h.step();
    const glm::vec3 to = aim->AimPosition() - camera->position();
    EXPECT_LE(glm::length(to), RaycastAim::kAimRange + 1e-2f);
    // A cosine of 0.9999 allows about 0.8 degrees between the aim point's direction and the
    // camera's forward.
    EXPECT_GT(glm::dot(glm::normalize(to), camera->forward()), 0.9999f);

    const auto& assists = robot->getComponent<Weapons>()->AimAssists();
    ASSERT_FALSE(assists.empty());
    for (const auto& assist : assists) {
        EXPECT_FALSE(assist->IndependentUpdate());
        const engine::Node* barrel = assist->AimTransform();
        ASSERT_NE(barrel, nullptr);
        // The direction is taken from the barrel's own position, not the camera's: the guns sit
        // beside the view, so their lines converge on the aim point and are not parallel to the
        // ray. 0.999 allows about 2.6 degrees.
        EXPECT_GT(glm::dot(barrel->forward(), glm::normalize(aim->AimPosition() - barrel->position())),
                  0.999f)
            << barrel->path();
    }

    auto* reticule = robot->getComponentInChildren<Mechs::ReticuleController>();
    ASSERT_NE(reticule, nullptr);
    EXPECT_NE(reticule->m_Camera.get(), nullptr) << "handed the following camera";
    EXPECT_LT(glm::length(reticule->reticule->anchoredPosition), 2.0f)
        << "the ray runs down the view's centre";
}

TEST_F(PlayerAim, TheTorsoLocksOntoATargetInFrontGivesWayToADragAndKeyTSwitchesIt) {
    ASSERT_NE(robot, nullptr);
    auto* selector = robot->find("Radar")->getComponent<Radar::TargetSelector>();
    ASSERT_NE(selector, nullptr);
    selector->setEnabled(false);  // the test's own selection stays
    engine::Node* dummy = h.runtime().activeScene()->createRoot("Dummy");
    auto* target = dummy->addComponent<Radar::Trackable>();
    target->trackingBounds.center = {0, 4, 0};
    const auto place = [&](float degrees) {
        const glm::vec3 f = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * torso().forward();
        dummy->setPosition(robot->position() + glm::normalize(glm::vec3(f.x, 0, f.z)) * 60.0f);
    };
    const auto drag = [&](float pixelsPerFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            h.input().moveMouse(glm::vec2(pixelsPerFrame, 0.0f));
            h.step();
        }
    };
    selector->selectedTarget = engine::Ref<Radar::Trackable>(target);

    place(153.0f);  // selected behind the robot: the torso does not swing round
    h.advance(0.5f);
    EXPECT_GT(std::abs(torsoOff(target->aimPoint())), 150.0f);

    place(20.0f);
    h.step(3);
    EXPECT_LT(std::abs(torsoOff(target->aimPoint())), 6.0f) << "the camera view, just off the torso's axis";

    drag(-12.0f, 10);  // the player's drag turns the torso off the lock and it stays there
    const float aimed = torsoOff(target->aimPoint());
    EXPECT_GT(std::abs(aimed), 8.0f);
    h.advance(0.5f);
    EXPECT_NEAR(torsoOff(target->aimPoint()), aimed, 1.0f);
    h.advance(1.0f);  // still inside the cone once the player has let go a while: locked again
    EXPECT_LT(std::abs(torsoOff(target->aimPoint())), 6.0f);

    pressT();  // off: nothing pulls the torso back after a drag
    drag(-12.0f, 10);
    h.advance(1.5f);
    EXPECT_GT(std::abs(torsoOff(target->aimPoint())), 8.0f);
    pressT();  // on again
    h.step(2);
    EXPECT_LT(std::abs(torsoOff(target->aimPoint())), 6.0f);
    EXPECT_TRUE(robot->getComponentInChildren<Mechs::GimballedVehicleAutoAim>()->AutoAimEnabled());
}

}  // namespace
}  // namespace Halden::Skirmish
