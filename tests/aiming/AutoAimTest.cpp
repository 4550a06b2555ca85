// The torso auto-aim: it turns the gimbal so that the current camera view looks at a selected
// target in front, gives way to the player's look input, and key T switches it.

#include <gtest/gtest.h>

#include <cmath>

#include "aiming/AimingTypes.h"
#include "aiming/AutoAimControls.h"
#include "aiming/GimballedVehicleAutoAim.h"
#include "camera/CameraViewTarget.h"
#include "combat/CombatTypes.h"
#include "combat/Vehicle.h"
#include "engine/core/Node.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/Harness.h"
#include "mechs/GimbalController.h"
#include "mechs/GimballedVehicleController.h"
#include "radar/RadarTypes.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"

namespace Halden::Skirmish::Mechs {
namespace {

/// Distance from `point` to the line of sight of `view`. The two tracking passes leave the
/// view a few tenths of a degree off; turning only the pivot onto the target misses by metres.
float missDistance(const engine::Node& view, glm::vec3 point) {
    const glm::vec3 to = point - view.position();
    return glm::length(to - view.forward() * glm::dot(to, view.forward()));
}

/// A gimballed turret: yaw pivot, pitch pivot below it, an over-the-shoulder camera view on the
/// pitch pivot, a target selector whose selection the test sets, and the player's toggle.
class TorsoAutoAim : public ::testing::Test {
protected:
    TorsoAutoAim() {
        registerCombatTypes();
        Radar::registerRadarTypes();
        registerAimingTypes();
        scene.createRoot("Radar")->addComponent<Radar::TrackableSceneManager>();
        auto* vehicle = turret->addComponent<Vehicle>();
        engine::Node* yaw = turret->createChild("Yaw");
        engine::Node* pitch = yaw->createChild("Pitch");
        pitch->setLocalPosition({0, 1.5f, 0});
        view = pitch->createChild("AimView");
        view->setLocalPosition({2.0f, 1.0f, -5.0f});
        auto* anchor = view->addComponent<CameraSystem::CameraViewTarget>();
        gimbal = turret->addComponent<GimbalController>();
        gimbal->horizontalPivot = engine::Ref<engine::Node>(yaw);
        gimbal->verticalPivot = engine::Ref<engine::Node>(pitch);
        driver = turret->addComponent<GimballedVehicleController>();
        driver->gimbalController = engine::Ref<GimbalController>(gimbal);
        selector = turret->createChild("Radar")->addComponent<Radar::TargetSelector>();
        selector->setEnabled(false);  // the tests choose the selection
        autoAim = turret->addComponent<GimballedVehicleAutoAim>();
        auto* controls = turret->createChild("Controls")->addComponent<AutoAimControls>();
        controls->startingVehicle = engine::Ref<Vehicle>(vehicle);
        enemy->setPosition({8, 4, 40});
        target = enemy->addComponent<Radar::Trackable>();
        target->trackingBounds.center = {0, 2, 0};
        h.step();
        anchor->onSelected.invoke();  // the camera shows the aim view
    }

    void select(Radar::Trackable* t) { selector->selectedTarget = engine::Ref<Radar::Trackable>(t); }
    float yawDegrees() const { return gimbal->HorizontalPivot()->eulerAngles().y; }
    void pressT() {
        h.input().keyDown(engine::input::KeyCode::T);
        h.step(3);  // held: one press, one toggle
        h.input().keyUp(engine::input::KeyCode::T);
        h.step();
    }

    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Turret"));
    engine::Node* turret = scene.createRoot("Turret");
    engine::Node* enemy = scene.createRoot("Enemy");
    engine::Node* view = nullptr;
    GimbalController* gimbal = nullptr;
    GimballedVehicleController* driver = nullptr;
    Radar::TargetSelector* selector = nullptr;
    GimballedVehicleAutoAim* autoAim = nullptr;
    Radar::Trackable* target = nullptr;
};

TEST_F(TorsoAutoAim, TurnsTheGimbalSoThatTheCameraViewLooksAtTheSelectedTarget) {
    EXPECT_EQ(autoAim->gimballedVehicleController.get(), driver) << "authoring defaults";
    EXPECT_EQ(autoAim->targetSelector.get(), selector);
    EXPECT_NEAR(glm::distance(autoAim->offset, glm::vec3(2.0f, 1.0f, -5.0f)), 0.0f, 1e-4f)
        << "the selected view's place on the vertical pivot";

    select(target);
    h.step(3);
    EXPECT_LT(missDistance(*view, target->aimPoint()), 0.4f);
    EXPECT_GT(missDistance(*gimbal->VerticalPivot(), target->aimPoint()), 1.0f)
        << "the view, not the pivot, is on the target";

    for (int i = 0; i < 60; ++i) {  // it follows the target round
        enemy->setPosition(glm::angleAxis(glm::radians(-1.5f), glm::vec3(0, 1, 0)) * enemy->position());
        h.step();
    }
    EXPECT_LT(missDistance(*view, target->aimPoint()), 0.4f);

    // Without a selection the look input turns the torso.
    select(nullptr);
    driver->SetRotationInputs(1.0f, 0.0f);
    const float before = yawDegrees();
    h.step(10);
    EXPECT_TRUE(driver->rotationInputEnabled);
    EXPECT_GT(std::abs(std::remainder(yawDegrees() - before, 360.0f)), 5.0f);
}

TEST_F(TorsoAutoAim, ActsOnlyOnATargetInsideItsConeInFront) {
    struct Case {
        float degrees;  // off the guns' facing
        bool locks;
    };
    for (const Case c : {Case{10.0f, true}, Case{40.0f, false}, Case{153.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        gimbal->SetGimbalRotation(glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0));
        driver->UpdateIndependentGimbalRotation();
        const float r = glm::radians(c.degrees);
        enemy->setPosition({std::sin(r) * 40.0f, 1.0f, std::cos(r) * 40.0f});
        select(target);
        h.step();
        if (c.locks) {
            EXPECT_LT(missDistance(*view, target->aimPoint()), 0.4f);
        } else {
            EXPECT_NEAR(yawDegrees(), 0.0f, 1e-3f) << "the torso does not swing round";
        }
        select(nullptr);
        h.step();
    }
}

TEST_F(TorsoAutoAim, ThePlayersAimTakesOverFromALockAndItWaitsBeforeLockingAgain) {
    select(target);
    h.step(3);
    ASSERT_LT(missDistance(*view, target->aimPoint()), 0.4f);
    const float locked = yawDegrees();

    driver->SetRotationInputs(-1.0f, 0.0f);
    h.step(10);
    driver->SetRotationInputs(0.0f, 0.0f);
    const float aimedAway = yawDegrees();
    EXPECT_LT(std::remainder(aimedAway - locked, 360.0f), -5.0f) << "the look input turns it";

    h.advance(0.5f * autoAim->playerAimHoldTime);
    EXPECT_NEAR(yawDegrees(), aimedAway, 0.5f) << "left where the player put it";
    h.advance(0.6f * autoAim->playerAimHoldTime);
    EXPECT_LT(missDistance(*view, target->aimPoint()), 0.4f) << "still in the cone: locked again";
}

TEST_F(TorsoAutoAim, KeyTTogglesAutoAimAndWithItOffThePlayerAimsByHand) {
    EXPECT_TRUE(autoAim->AutoAimEnabled());
    pressT();
    EXPECT_FALSE(autoAim->AutoAimEnabled());
    select(target);
    h.step(5);
    EXPECT_TRUE(driver->rotationInputEnabled);
    EXPECT_NEAR(yawDegrees(), 0.0f, 1e-3f) << "auto-aim off: the selection does not turn the torso";
    EXPECT_GT(missDistance(*view, target->aimPoint()), 5.0f);

    pressT();
    EXPECT_TRUE(autoAim->AutoAimEnabled());
    EXPECT_LT(missDistance(*view, target->aimPoint()), 0.4f);

    pressT();
    const float locked = yawDegrees();
    driver->SetRotationInputs(-1.0f, 0.0f);
    h.step(10);
    EXPECT_GT(std::abs(std::remainder(yawDegrees() - locked, 360.0f)), 5.0f) << "the look input turns it";
}

}  // namespace
}  // namespace Halden::Skirmish::Mechs
