// The crosshair ray: its reach, what it hits and passes over, and how it points the barrels.

#include <gtest/gtest.h>

#include "aiming/AimingTypes.h"
#include "aiming/RaycastAim.h"
#include "camera/CameraTarget.h"
#include "combat/CombatTypes.h"
#include "combat/Vehicle.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/render/scene/Camera.h"
#include "engine/testing/Harness.h"
#include "radar/RadarTypes.h"
#include "radar/TargetLeader.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"
#include "weapons/AimAssist.h"
#include "weapons/TargetingTypes.h"
#include "weapons/Weapons.h"

namespace Halden::Skirmish {
namespace {

/// A mech at the origin looking along +z from an eye 2 m up, with a hit box of its own right in
/// front of the eye (which the ray must pass over) and a gun on its right side.
class CrosshairRay : public ::testing::Test {
protected:
    // Weapons and CameraTarget are added before RaycastAim, which the first test expects to have
    // found both on the same object.
    CrosshairRay() {
        registerCombatTypes();
        Radar::registerRadarTypes();
        registerTargetingTypes();
        registerAimingTypes();
        scene.createRoot("Radar")->addComponent<Radar::TrackableSceneManager>();
        mech->addComponent<Vehicle>();
        weapons = mech->addComponent<Weapons>();
        cameraTarget = mech->addComponent<CameraSystem::CameraTarget>();
        eye->setLocalPosition({0, 2, 0});
        engine::Node* ownArmour = mech->createChild("Armour");
        ownArmour->setLocalPosition({0, 2, 3});
        // The solid armour spans z 2 to 4 and the trigger hit box z 5 to 7, both at eye height.
        // The ray crosses both, so a hit on the robot itself would show up as an aim point a few
        // metres away.
        ownArmour->addComponent<engine::BoxCollider>()->setSize(glm::vec3(2.0f));
        engine::Node* ownHitBox = mech->createChild("HitBox");
        ownHitBox->setLocalPosition({0, 2, 6});
        addBox(ownHitBox, 2.0f, true);
        aim = mech->addComponent<RaycastAim>();
        aim->aimRaycastOrigin = engine::Ref<engine::Node>(eye);
    }

    engine::Collider* addBox(engine::Node* at, float size, bool trigger) {
        auto* box = at->addComponent<engine::BoxCollider>();
        box->setSize(glm::vec3(size));
        box->setIsTrigger(trigger);
        return box;
    }
    /// A 40 m wide slab across the ray, its near face `distance` ahead of the eye.
    engine::Node* wallAt(float distance, bool trigger = false) {
        engine::Node* wall = scene.createRoot("Wall");
        // The slab is 1 deep, so its centre goes half a unit further out: wallAt(40) is centred at
        // 40.5 and its near face is at 40. This holds while the eye is at z 0.
        wall->setPosition({0, 2, distance + 0.5f});
        auto* box = wall->addComponent<engine::BoxCollider>();
        box->setSize({40.0f, 40.0f, 1.0f});
        box->setIsTrigger(trigger);
        return wall;
    }

    engine::testing::Harness h;
    // Members are initialised in declaration order, and each of these needs the one before it: the
    // scene comes from the harness, the mech from the scene and the eye from the mech.
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Aim"));
    engine::Node* mech = scene.createRoot("Mech");
    engine::Node* eye = mech->createChild("Eye");
    Weapons* weapons = nullptr;
    CameraSystem::CameraTarget* cameraTarget = nullptr;
    RaycastAim* aim = nullptr;
};

TEST_F(CrosshairRay, ReachesAThousandUnitsAndAimsStraightAheadWhenNothingIsHit) {
    EXPECT_EQ(aim->weapons.get(), weapons) << "authoring defaults: the parts on the same object";
    EXPECT_EQ(aim->cameraTarget.get(), cameraTarget);
    const glm::vec3 from = eye->position();
    h.step();
    EXPECT_NEAR(glm::distance(aim->AimPosition(), from + glm::vec3(0, 0, 1000)), 0.0f, 1e-3f)
        << "the own armour and hit box are passed over";

    // The eye turns in place, so the start point taken above still holds; the ray now ends near
    // (500, 2, 866).
    eye->setLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    h.step();
    EXPECT_NEAR(glm::distance(aim->AimPosition(), from + eye->forward() * 1000.0f), 0.0f, 1e-3f);

    eye->setLocalRotation(glm::quat(1, 0, 0, 0));
    // The near face is at 1001, one unit past the reach. Moving the centre to 999.5 below brings
    // the face to 999, just inside it.
    engine::Node* far = wallAt(1001.0f);
    h.step();
    EXPECT_NEAR(aim->AimPosition().z, 1000.0f, 1e-3f) << "a wall past the reach is not hit";
    far->setPosition({0, 2, 999.5f});
    h.step();
    EXPECT_NEAR(aim->AimPosition().z, 999.0f, 1e-2f);
}

TEST_F(CrosshairRay, HitsTheNearestColliderAndTriggersUnlessToldToPassThem) {
    // The walls are created in the order 40, 25, 60, so neither the first nor the last one made is
    // the nearest. Only the one at 25 is a trigger.
    engine::Node* middle = wallAt(40.0f);
    wallAt(25.0f, true);
    wallAt(60.0f);
    struct Case {
        bool ignoreTriggers;
        float hitAt;
    };
    for (const Case c : {Case{false, 25.0f}, Case{true, 40.0f}}) {
        aim->ignoreTriggerColliders = c.ignoreTriggers;
        h.step();
        EXPECT_NEAR(aim->AimPosition().z, c.hitAt, 1e-2f) << "ignoring triggers: " << c.ignoreTriggers;
        EXPECT_NEAR(aim->AimPosition().y, 2.0f, 1e-3f);
    }
    // The mask has every layer bit except 5. With the wall at 40 moved to that layer and the
    // trigger at 25 ignored, the wall at 60 is the first one left to hit.
    aim->aimMask = engine::physics::kAllLayers & ~(1u << 5);
    middle->setLayer(5);
    aim->ignoreTriggerColliders = true;
    h.step();
    EXPECT_NEAR(aim->AimPosition().z, 60.0f, 1e-2f) << "layers outside the mask are passed";
}

TEST_F(CrosshairRay, BarrelsPointAtTheCrosshairOutsideTheAssistConeAndAtTheLeadPointInside) {
    wallAt(50.0f);  // the crosshair point: (0, 2, 50)
    engine::Node* gun = mech->createChild("Gun");
    gun->setLocalPosition({3, 1, 0});
    engine::Node* barrel = gun->createChild("Aim");
    auto* leader = gun->addComponent<Radar::TargetLeader>();
    auto* assist = gun->addComponent<AimAssist>();
    assist->aimTransform = engine::Ref<engine::Node>(barrel);
    assist->angleReferenceTransform = engine::Ref<engine::Node>(gun);
    assist->targetLeader = engine::Ref<Radar::TargetLeader>(leader);
    assist->aimAssistAngle = 8.0f;
    // Set to true on purpose, so that reading false after the steps below shows the crosshair ray
    // took the assist over.
    assist->independentUpdate = true;
    weapons->aimAssists.emplace_back(assist);
    engine::Node* enemy = scene.createRoot("Enemy");
    leader->SetTarget(enemy->addComponent<Radar::Trackable>());

    // Cosine of the angle between the barrel's forward and the direction to p, where 1 is dead on.
    // The 0.9999 used below allows about 0.8 degrees, while the directions from the barrel to the
    // crosshair point and to the enemy at x=0 differ by about 2, so the check can tell them apart.
    const auto pointsAt = [&](glm::vec3 p) {
        return glm::dot(barrel->forward(), glm::normalize(p - barrel->position()));
    };
    struct Case {
        glm::vec3 enemyAt;
        bool pulled;
    };
    // 1.7 degrees off the gun's axis, then 31 degrees off.
    for (const Case c : {Case{{0, 1, 100}, true}, Case{{63, 1, 100}, false}}) {
        // The 8 degree cone lies between the two cases: the first enemy is inside it and pulls the
        // barrel, the second is outside and leaves it on the crosshair.
        enemy->setPosition(c.enemyAt);
        h.step(2);
        EXPECT_FALSE(assist->IndependentUpdate()) << "the crosshair drives the assist";
        const glm::vec3 expected = c.pulled ? leader->LeadTargetPosition() : glm::vec3(0, 2, 50);
        EXPECT_GT(pointsAt(expected), 0.9999f) << "enemy at x=" << c.enemyAt.x;
    }

    // A camera that starts following becomes the ray's origin; when it goes the assists run
    // by themselves again.
    engine::Node* cameraNode = scene.createRoot("Camera");
    cameraNode->setPosition({0, 2, -5});
    // The origin is checked without a step in between, so the handler has to set it during the
    // invoke itself.
    cameraTarget->onCameraTargeting.invoke(cameraNode->addComponent<engine::render::Camera>());
    EXPECT_EQ(aim->aimRaycastOrigin.get(), cameraNode);
    // A null camera means that none follows any more. The assist's flag is read only after a
    // further step.
    cameraTarget->onCameraTargeting.invoke(nullptr);
    h.step();
    EXPECT_TRUE(assist->IndependentUpdate());
}

}  // namespace
}  // namespace Halden::Skirmish
