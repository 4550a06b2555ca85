// The follow controllers over real headless physics: closing on the anchor by the follow
// strengths, keeping out of walls between the mech and its anchor, orbiting a wreck, and a rig
// drawn between steps that cuts to a new anchor without gliding there.

#include <gtest/gtest.h>

#include <functional>
#include "camera/CameraEntity.h"
#include "camera/CameraTarget.h"
#include "camera/CameraTypes.h"
#include "camera/CameraView.h"
#include "camera/CameraViewTarget.h"
#include "camera/ExampleCameraController.h"
#include "camera/vehicle/ExampleCameraController.h"
#include "camera/vehicle/VehicleCamera.h"
#include "camera/vehicle/VehicleDeathCameraController.h"
#include "combat/CombatTypes.h"
#include "combat/Vehicle.h"

#include "engine/core/Node.h"
#include "engine/core/Service.h"
#include "engine/physics/scene/InterpolatedNode.h"
#include "engine/physics/scene/Physics.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/render/scene/Camera.h"
#include "engine/testing/Harness.h"

namespace Halden::CameraSystem {
namespace {

/// Records where one node stands while each frame is presented.
struct DrawnAt final : engine::Service {
    engine::Ref<engine::Node> node;
    glm::vec3 position{0.0f};
    void present(engine::Runtime&) override {
        if (node) position = node->position();
    }
};

/// Runs a test's code in the next physics step.
struct NextStep : engine::Component {
    std::function<void()> run;
    void physicsStep() override {
        if (run) std::exchange(run, nullptr)();
    }
};

// Builds the mech before each test, while the test chooses the camera rig. The mech stands
// unrotated at (0, 1, 0), so the anchor at local (0, 2, -8) lies at world (0, 3, -8), and the
// distances in the tests follow from these numbers.
struct CameraFollowTest : ::testing::Test {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Follow"));
    CameraView chaseView;
    engine::Node* mech = nullptr;
    CameraViewTarget* chase = nullptr;

    CameraFollowTest() {
        Skirmish::registerCombatTypes();
        registerCameraTypes();
        chaseView.m_ID = "Chase";
        // A mech-like vehicle with its own body and collider; the chase anchor 8 m behind it.
        mech = scene.createRoot("Mech");
        // Inactive until the collider, the anchor with its view and the CameraTarget are in place,
        // so that activation finds a complete mech.
        mech->setActive(false);
        mech->setPosition({0, 1, 0});
        auto* body = mech->addComponent<engine::Rigidbody>();
        // Kinematic, so gravity and contacts leave the mech where a test puts it.
        body->setIsKinematic(true);
        mech->addComponent<engine::CapsuleCollider>();
        mech->addComponent<Skirmish::Vehicle>();
        engine::Node* a = mech->createChild("ChaseAnchor");
        a->setLocalPosition({0, 2, -8});
        chase = a->addComponent<CameraViewTarget>();
        chase->cameraView = &chaseView;
        mech->addComponent<CameraTarget>();
        mech->setActive(true);
    }

    // Controller selects the follow code under test. It is added while the rig is inactive, and
    // the target is handed over only once the rig is active.
    template <class Controller>
    CameraEntity* rig() {
        engine::Node* n = scene.createRoot("Rig");
        n->setActive(false);
        n->createChild("Camera")->addComponent<engine::render::Camera>();
        n->createChild("Follow")->addComponent<Controller>();
        auto* e = n->addComponent<Skirmish::VehicleCamera>();
        n->setActive(true);
        e->SetCameraTarget(mech->getComponent<CameraTarget>());
        return e;
    }
};

TEST_F(CameraFollowTest, FullStrengthSitsOnTheAnchorAndPartialStrengthClosesTheGap) {
    CameraEntity* entity = rig<ExampleCameraController>();
    chase->positionFollowStrength = 1.0f;
    chase->rotationFollowStrength = 1.0f;
    mech->setPosition({10, 1, 0});
    h.step(3);
    EXPECT_LT(glm::distance(entity->node()->position(), chase->node()->position()), 1e-4f);

    chase->positionFollowStrength = 0.5f;
    const glm::vec3 before = entity->node()->position();
    mech->setPosition({20, 1, 0});
    // Read after the mech has moved, since the anchor moves with it: (20, 3, -8), 10 m from where
    // the camera still is.
    const glm::vec3 goal = chase->node()->position();
    // Called directly, without a harness step, so that exactly one follow step runs. Strength 0.5
    // covers half the gap: 10 m before the call, 5 m after it.
    entity->node()->getComponentInChildren<ExampleCameraController>()->CameraControllerPhysicsStep();
    EXPECT_NEAR(glm::distance(entity->node()->position(), goal), 0.5f * glm::distance(before, goal), 1e-4f);
}

TEST_F(CameraFollowTest, AWallBehindTheMechPullsTheCameraToItButTheMechsOwnBodyNever) {
    CameraEntity* entity = rig<Skirmish::ExampleCameraController>();
    entity->node()->getComponentInChildren<Skirmish::ExampleCameraController>()->shoulderOffset = 0.0f;
    chase->positionFollowStrength = 1.0f;
    h.step(5);
    // Unobstructed: on the anchor, although the probe starts inside the mech's own capsule.
    EXPECT_LT(glm::distance(entity->node()->position(), chase->node()->position()), 1e-3f);

    engine::Node* wall = scene.createRoot("Wall");
    wall->setPosition({0, 2, -4});
    wall->addComponent<engine::BoxCollider>()->setSize({10, 10, 0.5f});
    h.step(5);
    const glm::vec3 p = entity->node()->position();
    EXPECT_GT(p.z, -4.0f) << "the camera passed into the wall";
    EXPECT_NEAR(p.z, -3.75f, 0.2f);  // the wall's near face
}

TEST_F(CameraFollowTest, OverTheShoulderTheCrosshairRayClearsTheOwnRobotOnEitherSide) {
    // A torso 3 m wide on the mech: half a metre to the side is not enough to see past it. Its
    // hit box is a trigger, as the robots' armour is, and the crosshair's ray meets it all the same.
    engine::Node* torso = mech->createChild("Torso");
    torso->setLocalPosition({0, 2, 0});
    auto* hitBox = torso->addComponent<engine::BoxCollider>();
    hitBox->setSize({3, 1, 1});
    hitBox->setIsTrigger(true);
    CameraEntity* entity = rig<Skirmish::ExampleCameraController>();
    auto* follow = entity->node()->getComponentInChildren<Skirmish::ExampleCameraController>();
    follow->shoulderOffset = 0.5f;
    chase->positionFollowStrength = 1.0f;
    chase->rotationFollowStrength = 1.0f;
    h.step(2);
    const engine::Node& anchor = *chase->node();
    ASSERT_TRUE(follow->AimRayMeetsOwnVehicle(anchor.position() + anchor.right() * 0.5f, anchor.forward()))
        << "the fixture must hide the crosshair at the plain offset";

    for (float side : {1.0f, -1.0f}) {
        follow->shoulderSide = side;
        h.step(3);
        const engine::Node& cam = *entity->node();
        EXPECT_GT(glm::dot(cam.position() - anchor.position(), anchor.right()) * side, 1.5f)
            << "side " << side << ": out past the torso's edge";
        std::vector<engine::RaycastHit> hits;
        engine::Physics::RaycastAll(cam.position(), cam.forward(), 80.0f, hits,
                                    engine::Physics::kDefaultRaycastLayers,
                                    engine::QueryTriggerInteraction::Collide);
        for (const engine::RaycastHit& hit : hits)
            EXPECT_FALSE(hit.collider->node()->isDescendantOf(*mech) || hit.collider->node() == mech)
                << "side " << side << ": the crosshair ray meets " << hit.collider->node()->name();
    }

    follow->shoulderSide = 1.0f;
    follow->SwitchShoulder();
    EXPECT_EQ(follow->shoulderSide, -1.0f);
}

TEST_F(CameraFollowTest, DeathCameraOrbitsTheWreckWithTheControllersOff) {
    engine::Node* n = scene.createRoot("Rig");
    n->setActive(false);
    n->createChild("Camera")->addComponent<engine::render::Camera>();
    auto* follow = n->createChild("Follow")->addComponent<Skirmish::ExampleCameraController>();
    auto* entity = n->addComponent<Skirmish::VehicleCamera>();
    auto* death = n->createChild("Death")->addComponent<Skirmish::VehicleDeathCameraController>();
    death->m_CameraEntity = engine::Ref<CameraEntity>(entity);
    n->setActive(true);
    entity->SetCameraTarget(mech->getComponent<CameraTarget>());
    ASSERT_TRUE(follow->ControllerEnabled());

    // No frame runs between this call and the next checks, so Destroy itself has to switch the
    // follow controller off and put the camera at its orbit distance.
    mech->getComponent<Skirmish::Vehicle>()->Destroy();
    EXPECT_FALSE(follow->ControllerEnabled());
    const glm::vec3 centre = mech->position();
    EXPECT_NEAR(glm::distance(n->position(), centre), glm::length(death->orbitOffset), 1e-3f);

    const glm::vec3 start = n->position() - centre;
    h.advance(1.0f);  // 20 degrees per second about the up axis
    const glm::vec3 now = n->position() - centre;
    EXPECT_NEAR(glm::distance(n->position(), centre), glm::length(death->orbitOffset), 1e-2f);
    // Taking only x and z leaves the turn about the up axis. acos gives no sign, so the check
    // covers how far the camera turned and not which way.
    const float turned = glm::degrees(std::acos(
        glm::dot(glm::normalize(glm::vec2(start.x, start.z)), glm::normalize(glm::vec2(now.x, now.z)))));
    EXPECT_NEAR(turned, 20.0f, 1.5f);
    // A dot product of 0.999 allows about 2.6 degrees between the view and the line to the wreck.
    EXPECT_GT(glm::dot(n->forward(), glm::normalize(centre - n->position())), 0.999f);
}

TEST_F(CameraFollowTest, TheRigIsDrawnBetweenStepsAndASnapInAStepCutsWithoutGliding) {
    CameraEntity* entity = rig<ExampleCameraController>();
    engine::Node* rigNode = entity->node();
    ASSERT_NE(rigNode->getComponent<engine::InterpolatedNode>(), nullptr);
    auto* drawn = h.runtime().addService(std::make_unique<DrawnAt>());
    drawn->node = engine::Ref<engine::Node>(rigNode);
    auto* follow = rigNode->getComponentInChildren<ExampleCameraController>();
    auto* snap = mech->addComponent<NextStep>();

    // The mech is put 40 m away; the rig follows slowly, drawn a little further every frame.
    chase->positionFollowStrength = 0.02f;
    h.step(10);
    mech->setPosition({40, 1, 0});
    h.step(12);
    glm::vec3 last = drawn->position;
    for (int i = 0; i < 6; ++i) {
        h.step();
        EXPECT_GT(glm::distance(drawn->position, last), 1e-3f) << "frame " << i << " stood still";
        last = drawn->position;
    }

    // Snapped onto the anchor inside a physics step: drawn where it was, then at the anchor.
    const glm::vec3 goal = chase->node()->position();
    ASSERT_GT(glm::distance(last, goal), 20.0f);
    snap->run = [&] { follow->OnCameraViewTargetChanged(chase); };
    for (int i = 0; i < 6; ++i) {
        h.step();
        const glm::vec3 at = drawn->position;
        EXPECT_TRUE(glm::distance(at, last) < 2.0f || glm::distance(at, goal) < 1.0f)
            << "frame " << i << ": drawn " << glm::distance(at, goal) << " m short of the anchor";
    }
    EXPECT_LT(glm::distance(drawn->position, goal), 1.0f);
}

}  // namespace
}  // namespace Halden::CameraSystem
