// Camera controls read from the scripted input: zoom by wheel and held buttons within its
// limits, view cycling and view keys, free look, and handing the player's vehicle to the
// camera and rumble.

#include <gtest/gtest.h>

#include "camera/CameraEntity.h"
#include "camera/CameraTarget.h"
#include "camera/CameraTypes.h"
#include "camera/CameraView.h"
#include "camera/CameraViewTarget.h"
#include "camera/CameraZoomControls.h"
#include "camera/ExampleCameraController.h"
#include "camera/ExampleCameraInput.h"
#include "camera/effects/SKMRumbleManager.h"
#include "camera/vehicle/PlayerVehicleLink.h"
#include "camera/vehicle/VehicleCamera.h"
#include "combat/CombatTypes.h"
#include "combat/Vehicle.h"
#include "engine/core/Node.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/scene/Camera.h"
#include "engine/testing/Harness.h"
#include "mechs/GimbalController.h"
#include "mechs/MechTypes.h"
#include "mechs/control/ControlTypes.h"

namespace Halden::CameraSystem {
namespace {

using engine::input::KeyCode;

// Builds a mech with two views and a separate camera rig. The camera gets no vehicle here: the
// view test hands one over itself with SetVehicle, the last test leaves that to PlayerVehicleLink,
// and the zoom test needs none.
struct CameraInputTest : ::testing::Test {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("CameraInput"));
    CameraView chaseView, aimView;
    engine::Node* mech = nullptr;
    Skirmish::VehicleCamera* camera = nullptr;
    engine::render::Camera* lens = nullptr;

    CameraInputTest() {
        Skirmish::registerCombatTypes();
        Skirmish::registerMechTypes();
        Skirmish::registerControlTypes();
        registerCameraTypes();
        chaseView.m_ID = "Chase";
        aimView.m_ID = "Aim";
        mech = scene.createRoot("Mech");
        mech->setActive(false);
        mech->addComponent<Skirmish::Vehicle>();
        // Chase has the lower sorting index and is the view the camera starts with. Both anchors
        // exist before the CameraTarget is added and the mech activated.
        anchor("Chase", &chaseView, 0, {0, 4, -10});
        anchor("Aim", &aimView, 1, {1, 3, -4});
        mech->addComponent<CameraTarget>();
        mech->setActive(true);

        engine::Node* rig = scene.createRoot("Rig");
        rig->setActive(false);
        lens = rig->createChild("Camera")->addComponent<engine::render::Camera>();
        lens->fieldOfView = 60.0f;
        rig->createChild("Follow")->addComponent<ExampleCameraController>();
        camera = rig->addComponent<Skirmish::VehicleCamera>();
        rig->setActive(true);
    }

    void anchor(const char* name, CameraView* view, int order, glm::vec3 at) {
        engine::Node* a = mech->createChild(name);
        a->setLocalPosition(at);
        auto* t = a->addComponent<CameraViewTarget>();
        t->cameraView = view;
        t->sortingIndex = order;
    }
};

TEST_F(CameraInputTest, ZoomFollowsTheWheelAndHeldButtonsWithinItsLimits) {
    auto* zoom = scene.createRoot("Zoom")->addComponent<Skirmish::CameraZoomControls>();
    zoom->m_Camera = camera;
    zoom->minFOV = 30.0f;
    zoom->zoomSpeed = 60.0f;
    // Nothing in the test sets currentFOV; by the end of the first frame it has to match the lens.
    h.step();
    EXPECT_FLOAT_EQ(zoom->currentFOV, 60.0f);

    h.input().setAxis("Mouse ScrollWheel", 1.0f);
    h.step(30);  // one step a frame: 30 frames x 60 x 1/60 s = 30 degrees
    EXPECT_NEAR(lens->fieldOfView, 30.0f, 0.01f);
    // Another 30 degrees would bring the view to 0, so this stretch shows the lower limit at work.
    h.step(30);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 30.0f) << "held at minFOV";
    h.input().setAxis("Mouse ScrollWheel", 0.0f);

    // Held buttons: 50 wheel steps a second, here 6 x 50 x 1/60 s = 5 degrees a frame.
    zoom->zoomSpeed = 6.0f;
    // One call widens the view by a single step, from 30 to 35. The calls are made directly, with
    // no frame between them.
    zoom->fov_Reset();
    EXPECT_NEAR(lens->fieldOfView, 35.0f, 0.01f);
    // Ten more steps would come to 35 + 50 = 85 degrees, so the result shows the upper limit of
    // 60.
    for (int i = 0; i < 10; ++i)
        zoom->fov_Reset();
    EXPECT_FLOAT_EQ(lens->fieldOfView, 60.0f) << "never wider than the camera's own";
    zoom->fov();
    EXPECT_NEAR(lens->fieldOfView, 55.0f, 0.01f);
}

TEST_F(CameraInputTest, KeysCycleViewsPickAViewAndFreeLookRecentresWhenLetGo) {
    auto* gimbalNode = scene.createRoot("Gimbal");
    engine::Node* hp = gimbalNode->createChild("H");
    engine::Node* vp = hp->createChild("V");
    auto* gimbal = gimbalNode->addComponent<Skirmish::GimbalController>();
    gimbal->horizontalPivot = hp;
    gimbal->verticalPivot = vp;
    auto* keys = scene.createRoot("Keys")->addComponent<ExampleCameraInput>();
    keys->cameraEntity = camera;
    keys->cameraGimbalController = gimbal;
    CameraViewInput aimKey;
    aimKey.input = Skirmish::CustomInput("Camera Controls", "Aim", KeyCode::Alpha2);
    aimKey.view = &aimView;
    keys->cameraViewInputs = {aimKey};
    camera->SetVehicle(mech->getComponent<Skirmish::Vehicle>());
    h.step();
    // The steps below count from this view, so the test stops here if it is another.
    ASSERT_EQ(camera->CurrentView(), &chaseView);

    struct Step {
        KeyCode key;
        CameraView* view;
    };
    // With two views, stepping on from Aim wraps round to Chase, and stepping back from Chase
    // wraps round to Aim. The last row picks Aim by its own key. The rows depend on their order,
    // as the view carries over from one to the next.
    const Step steps[] = {{KeyCode::RightBracket, &aimView},
                          {KeyCode::RightBracket, &chaseView},
                          {KeyCode::LeftBracket, &aimView},
                          {KeyCode::Alpha2, &aimView}};
    for (const Step& s : steps) {
        h.input().tap(s.key);
        h.step();
        EXPECT_EQ(camera->CurrentView(), s.view) << engine::input::keyName(s.key);
    }

    // Free look turns the gimbal while the key is held: an axis value of 10 over 3 frames gives 30
    // degrees.
    h.input().keyDown(KeyCode::LeftShift);
    h.input().setAxis("Mouse X", 10.0f);
    h.step(3);
    EXPECT_NEAR(gimbal->HorizontalAngle(), 30.0f, 0.01f);
    // The axis is zeroed along with the key, so only the recentring can move the gimbal in the
    // next frame, which is all the time it gets.
    h.input().setAxis("Mouse X", 0.0f);
    h.input().keyUp(KeyCode::LeftShift);
    h.step();
    EXPECT_NEAR(gimbal->HorizontalAngle(), 0.0f, 0.01f);
}

TEST_F(CameraInputTest, ThePlayersVehicleIsHandedToTheCameraAndTheRumble) {
    auto* rumble = scene.createRoot("Rumble")->addComponent<Effects::SKMRumbleManager>();
    auto* link = mech->createChild("PlayerControls")->addComponent<Skirmish::PlayerVehicleLink>();
    // The test calls neither SetVehicle nor SetPlayerVehicle, so the camera and the rumble can
    // learn of the vehicle only through this link.
    link->vehicle = mech->getComponent<Skirmish::Vehicle>();
    Skirmish::Vehicle* announced = nullptr;
    // Connected before the first frame runs, as the link makes its announcement no later than
    // that.
    link->onPlayerVehicle.connect([&](Skirmish::Vehicle* v) { announced = v; });
    h.step();
    EXPECT_EQ(camera->TargetVehicle(), link->vehicle.get());
    EXPECT_EQ(camera->CurrentView(), &chaseView);
    EXPECT_EQ(rumble->listener.get(), mech);
    EXPECT_EQ(announced, link->vehicle.get());
}

}  // namespace
}  // namespace Halden::CameraSystem
