// The camera entity's view bookkeeping: anchor order, view selection with its fall-back and
// warnings, cycling, parenting on selection, and target changes reaching the controllers.

#include <gtest/gtest.h>

#include "camera/CameraController.h"
#include "camera/CameraEntity.h"
#include "camera/CameraTarget.h"
#include "camera/CameraTypes.h"
#include "camera/CameraView.h"
#include "camera/CameraViewTarget.h"
#include "camera/ExampleCameraController.h"
#include "camera/SecondaryCamera.h"
#include "camera/vehicle/VehicleCamera.h"
#include "camera/vehicle/VehicleCameraController.h"
#include "combat/CombatTypes.h"
#include "combat/Vehicle.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/scene/Camera.h"
#include "engine/testing/Harness.h"

namespace Halden::CameraSystem {
namespace {

// Gives each test a fresh scene with three views, plus helpers that hang anchors on a target and
// build a camera rig. The tests hand a target to the rig's entity, which passes it to its
// controllers; a compatible controller then selects an anchor, and the checks read the current
// anchor, the rig's parent or the logged warnings. Views are told apart by address, and their IDs
// show up in warning texts. Nodes are mostly assembled inactive and switched on last, so
// components wake with their whole hierarchy in place.
struct CameraEntityTest : ::testing::Test {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Cameras"));
    CameraView behind, aim, orbit;

    CameraEntityTest() {
        Skirmish::registerCombatTypes();
        registerCameraTypes();
        behind.m_ID = "Behind";
        aim.m_ID = "Aim";
        orbit.m_ID = "Orbit";
    }

    // Adds the anchor as a child of the target. The tests call this before the target's
    // CameraTarget comes alive, so its list of anchors is complete from the start.
    CameraViewTarget* anchor(engine::Node* target, const char* name, int index, CameraView* view) {
        engine::Node* n = target->createChild(name);
        auto* a = n->addComponent<CameraViewTarget>();
        a->sortingIndex = index;
        a->cameraView = view;
        return a;
    }

    // Stays inactive until the camera and the optional controller are below it, so the entity
    // finds both when it wakes. Without the controller the entity warns, and a new target selects
    // no view.
    template <class Entity = CameraEntity>
    Entity* rig(bool withController = true) {
        engine::Node* n = scene.createRoot("Rig");
        n->setActive(false);
        n->createChild("Camera")->addComponent<engine::render::Camera>()->fieldOfView = 55.0f;
        if (withController) n->createChild("Follow")->addComponent<ExampleCameraController>();
        auto* e = n->addComponent<Entity>();
        n->setActive(true);
        return e;
    }
};

TEST_F(CameraEntityTest, AnchorsAreOrderedBySortingIndexWithLaterFoundFirstAmongEquals) {
    engine::Node* t = scene.createRoot("Target");
    t->setActive(false);
    CameraViewTarget* first = anchor(t, "A", 2, &behind);
    CameraViewTarget* second = anchor(t, "B", 1, &aim);
    // B and C tie at index 1, and C is found later, so the order becomes C, B, A.
    CameraViewTarget* third = anchor(t, "C", 1, &orbit);
    auto* target = t->addComponent<CameraTarget>();
    t->setActive(true);

    ASSERT_EQ(target->CameraViewTargets().size(), 3u);
    EXPECT_EQ(target->CameraViewTargets()[0].get(), third);
    EXPECT_EQ(target->CameraViewTargets()[1].get(), second);
    EXPECT_EQ(target->CameraViewTargets()[2].get(), first);
}

TEST_F(CameraEntityTest, ViewsSelectCycleAndFallBack) {
    engine::Node* t = scene.createRoot("Target");
    t->setActive(false);
    CameraViewTarget* a = anchor(t, "A", 0, &behind);
    CameraViewTarget* b = anchor(t, "B", 1, &aim);
    auto* target = t->addComponent<CameraTarget>();
    t->setActive(true);
    CameraEntity* entity = rig();
    entity->SetCameraTarget(target);

    // The controller picked the first anchor's view on the target change.
    EXPECT_EQ(entity->CurrentViewTarget(), a);
    entity->SetView(&aim);
    EXPECT_EQ(entity->CurrentView(), &aim);

    entity->CycleCameraView(true);  // past the end wraps to the first
    EXPECT_EQ(entity->CurrentViewTarget(), a);
    entity->CycleCameraView(false);  // before the first wraps to the last
    EXPECT_EQ(entity->CurrentViewTarget(), b);

    engine::log::Capture log;
    // No anchor here carries this view. B is current at this point, so ending on A shows a real
    // fall-back to the first anchor and not a request that was ignored.
    entity->SetView(&orbit);
    EXPECT_EQ(entity->CurrentViewTarget(), a);
    EXPECT_EQ(log.count(engine::log::Level::Warn,
                        "No CameraViewTarget found for Camera View type Orbit. Defaulting to Behind"),
              1);
}

TEST_F(CameraEntityTest, CyclingWithNoCurrentAnchorStartsAtEitherEnd) {
    engine::Node* t = scene.createRoot("Target");
    t->setActive(false);
    CameraViewTarget* a = anchor(t, "A", 0, &behind);
    CameraViewTarget* b = anchor(t, "B", 1, &aim);
    auto* target = t->addComponent<CameraTarget>();
    t->setActive(true);
    CameraEntity* entity = rig(false);
    {
        // The target change warns that no controller is compatible; the braces end the capture
        // before the cycling starts.
        engine::log::Capture quiet;
        entity->SetCameraTarget(target);  // no controller: no view is chosen
    }
    // Must hold for the next check to mean anything: with A already current, cycling back would
    // wrap to B as well.
    ASSERT_FALSE(entity->HasCameraViewTarget());
    entity->CycleCameraView(false);
    EXPECT_EQ(entity->CurrentViewTarget(), b);

    // A second rig, because the first one now has a current anchor.
    CameraEntity* other = rig(false);
    {
        engine::log::Capture quiet;
        other->SetCameraTarget(target);
    }
    other->CycleCameraView(true);
    EXPECT_EQ(other->CurrentViewTarget(), a);
}

TEST_F(CameraEntityTest, ConfigurationProblemsAreWarnedWithTheirTexts) {
    // Opened before the rig is built, because the first warning comes while the rig is being
    // switched on.
    engine::log::Capture log;
    CameraEntity* entity = rig(false);
    EXPECT_EQ(
        log.count(
            engine::log::Level::Warn,
            "No camera controllers found in this camera's hierarchy, it will do nothing. Please add one "
            "or more controllers to enable camera behaviour."),
        1);
    engine::Node* t = scene.createRoot("Bare");
    auto* target = t->addComponent<CameraTarget>();
    // This one call raises both of the next two warnings: the target has no anchors, and the rig
    // has no controller to drive it.
    entity->SetCameraTarget(target);
    EXPECT_EQ(
        log.count(engine::log::Level::Warn,
                  "No Camera View Target components found in camera target object's hierarchy, please add "
                  "one or more."),
        1);
    EXPECT_EQ(
        log.count(engine::log::Level::Warn,
                  "No compatible camera controllers found for target object, please add a compatible camera "
                  "controller to this camera's hierarchy."),
        1);
    // With no anchors at all there is no first one to default to, so the request ends in a
    // different warning.
    entity->SetView(&behind);
    EXPECT_EQ(log.countContaining(engine::log::Level::Warn, "camera will not work"), 1);
}

TEST_F(CameraEntityTest, ParentingAnchorAdoptsTheRigAndOthersReleaseIt) {
    engine::Node* t = scene.createRoot("Target");
    t->setActive(false);
    t->setPosition({5, 0, 0});
    CameraViewTarget* cockpit = anchor(t, "Cockpit", 0, &aim);
    cockpit->parentCameraOnSelected = true;
    // The target stands at (5, 0, 0), so this offset puts the anchor at (5, 2, 1) in the world,
    // where the rig is expected to land.
    cockpit->node()->setLocalPosition({0, 2, 1});
    CameraViewTarget* chase = anchor(t, "Chase", 1, &behind);
    auto* target = t->addComponent<CameraTarget>();
    t->setActive(true);
    CameraEntity* entity = rig();
    int selected = 0;
    // Connected before the target is set, because the controller selects the cockpit, the lowest
    // index, during that call.
    cockpit->onSelected.connect([&] { ++selected; });
    entity->SetCameraTarget(target);

    EXPECT_EQ(entity->node()->parent(), cockpit->node());
    EXPECT_NEAR(glm::distance(entity->node()->position(), glm::vec3(5, 2, 1)), 0.0f, 1e-5f);
    EXPECT_EQ(selected, 1);
    // The chase anchor keeps the default for parentCameraOnSelected, so selecting it sends the rig
    // back to being a root.
    entity->SetCameraViewTarget(chase);
    EXPECT_EQ(entity->node()->parent(), nullptr);
}

TEST_F(CameraEntityTest, FieldOfViewReachesSecondaryCamerasOnlyInViewsThatCopyIt) {
    engine::Node* t = scene.createRoot("Target");
    t->setActive(false);
    anchor(t, "A", 0, &behind);
    anchor(t, "B", 1, &aim);
    auto* target = t->addComponent<CameraTarget>();
    t->setActive(true);

    engine::Node* overlay = scene.createRoot("Overlay");
    auto* overlayCamera = overlay->addComponent<engine::render::Camera>();
    overlayCamera->fieldOfView = 40.0f;
    auto* secondary = overlay->addComponent<SecondaryCamera>();
    // Only the aim view is listed; a view without an entry, such as the first one selected here,
    // leaves the overlay's 40 degrees alone.
    secondary->viewSettings.push_back({&aim, true});

    engine::Node* n = scene.createRoot("Rig");
    n->setActive(false);
    n->createChild("Camera")->addComponent<engine::render::Camera>()->fieldOfView = 55.0f;
    n->createChild("Follow")->addComponent<ExampleCameraController>();
    auto* entity = n->addComponent<CameraEntity>();
    // Built by hand instead of through rig(), so the secondary camera is in the list before the
    // entity wakes.
    entity->secondaryCameras.emplace_back(secondary);
    n->setActive(true);
    EXPECT_FLOAT_EQ(entity->DefaultFieldOfView(), 55.0f);
    entity->SetCameraTarget(target);

    entity->SetFieldOfView(30.0f);  // view "Behind": not copied
    EXPECT_FLOAT_EQ(entity->MainCamera()->fieldOfView, 30.0f);
    EXPECT_FLOAT_EQ(overlayCamera->fieldOfView, 40.0f);
    entity->SetView(&aim);  // copies the main camera's value on the change
    EXPECT_FLOAT_EQ(overlayCamera->fieldOfView, 30.0f);
    entity->SetFieldOfView(25.0f);
    EXPECT_FLOAT_EQ(overlayCamera->fieldOfView, 25.0f);
}

TEST_F(CameraEntityTest, VehicleCameraFollowsVehiclesOnlyAndLetsGoWhenItIsDestroyed) {
    engine::Node* mech = scene.createRoot("Mech");
    mech->setActive(false);
    CameraViewTarget* a = anchor(mech, "Chase", 0, &behind);
    a->parentCameraOnSelected = true;
    // Added while the node is inactive, so vehicle, anchor and camera target all wake together.
    auto* vehicle = mech->addComponent<Skirmish::Vehicle>();
    mech->addComponent<CameraTarget>();
    mech->setActive(true);

    engine::Node* n = scene.createRoot("Rig");
    n->setActive(false);
    n->createChild("Camera")->addComponent<engine::render::Camera>();
    auto* controller = n->createChild("Follow")->addComponent<Skirmish::VehicleCameraController>();
    auto* camera = n->addComponent<Skirmish::VehicleCamera>();
    n->setActive(true);
    h.step();

    Skirmish::Vehicle* changed = nullptr;
    // The signal fires inside SetVehicle, so the listener has to be connected first.
    camera->onTargetVehicleChanged.connect([&](Skirmish::Vehicle* v) { changed = v; });
    camera->SetVehicle(vehicle);
    EXPECT_EQ(changed, vehicle);
    EXPECT_TRUE(controller->Initialized());
    EXPECT_TRUE(controller->ControllerEnabled());
    EXPECT_EQ(n->parent(), a->node());

    // The rig is a child of the mech's anchor at this point. No frame is stepped before the next
    // check, so the release has to happen within Destroy itself.
    vehicle->Destroy();
    EXPECT_EQ(n->parent(), nullptr);

    // A target without a vehicle is not one this controller drives.
    engine::Node* box = scene.createRoot("Box");
    // This node is already active, so the anchor has to be added before the CameraTarget, which
    // wakes as soon as it is added.
    anchor(box, "View", 0, &behind);
    auto* plain = box->addComponent<CameraTarget>();
    engine::log::Capture log;
    // Goes in as a plain target, not through SetVehicle, so the controller itself has to turn it
    // down, which leaves it uninitialized and the entity with nothing compatible.
    camera->SetCameraTarget(plain);
    EXPECT_FALSE(controller->Initialized());
    EXPECT_EQ(log.countContaining(engine::log::Level::Warn, "No compatible camera controllers"), 1);
}

}  // namespace
}  // namespace Halden::CameraSystem
