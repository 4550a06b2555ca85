// The weapon manager gathers its modules' targeting helpers and aims gimballed weapons.

#include <gtest/gtest.h>

#include "combat/CombatTypes.h"
#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "combat/Vehicle.h"
#include "weapons/AimAssist.h"
#include "weapons/TargetingTypes.h"
#include "weapons/Weapons.h"
#include "engine/core/Node.h"
#include "engine/testing/Harness.h"
#include "mechs/GimbalController.h"
#include "mechs/MechTypes.h"
#include "radar/RadarTypes.h"
#include "radar/TargetLeader.h"
#include "radar/TargetLocker.h"
#include "radar/TrackableSceneManager.h"

namespace Halden::Skirmish {
namespace {

struct WeaponsTest : ::testing::Test {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Arms"));
    Weapons* weapons = nullptr;
    ModuleMount* mount = nullptr;

    WeaponsTest() {
        registerCombatTypes();
        registerMechTypes();
        Radar::registerRadarTypes();
        registerTargetingTypes();
        scene.createRoot("Radar")->addComponent<Radar::TrackableSceneManager>();
        engine::Node* mech = scene.createRoot("Mech");
        // The mech is assembled inactive so that Vehicle, Weapons and the mount on the child node
        // all exist before activation.
        mech->setActive(false);
        mech->addComponent<Vehicle>();
        weapons = mech->addComponent<Weapons>();
        mount = mech->createChild("Shoulder")->addComponent<ModuleMount>();
        mech->setActive(true);
        h.step();
    }

    /// A turret module: a gimbal with its two pivots, a leader, a locker and an aim assist.
    Module* turret() {
        engine::Node* n = scene.createRoot("Turret");
        n->setActive(false);
        auto* module = n->addComponent<Module>();
        n->addComponent<Radar::TargetLeader>();
        n->addComponent<Radar::TargetLocker>();
        n->addComponent<AimAssist>();
        // Pitch hangs below Yaw, so it inherits the horizontal turn, and its forward vector shows
        // the combined result of both pivots.
        engine::Node* yaw = n->createChild("Yaw");
        engine::Node* pitch = yaw->createChild("Pitch");
        auto* gimbal = n->createChild("Gimbal")->addComponent<GimbalController>();
        gimbal->horizontalPivot = engine::Ref<engine::Node>(yaw);
        gimbal->verticalPivot = engine::Ref<engine::Node>(pitch);
        gimbal->minVerticalPivotAngle = -30.0f;
        gimbal->maxVerticalPivotAngle = 30.0f;
        n->setActive(true);
        return module;
    }
};

TEST_F(WeaponsTest, MountedModulesBringTheirHelpersAndTakeThemAway) {
    int leadersLoaded = 0, lockersUnloaded = 0;
    // The callbacks are connected before the module is mounted, because the load event fires
    // during mounting and would otherwise be missed.
    weapons->onTargetLeaderLoaded.connect([&](Radar::TargetLeader*) { ++leadersLoaded; });
    weapons->onTargetLockerUnloaded.connect([&](Radar::TargetLocker*) { ++lockersUnloaded; });
    Module* m = turret();
    // No step runs between this call and the size checks, so the manager has to gather the helpers
    // while the module is being mounted.
    mount->AddMountableModule(m, {}, true);
    EXPECT_EQ(weapons->TargetLeaders().size(), 1u);
    EXPECT_EQ(weapons->TargetLockers().size(), 1u);
    EXPECT_EQ(weapons->GimbaledWeapons().size(), 1u);
    ASSERT_EQ(weapons->AimAssists().size(), 1u);
    // The turret never disables its assist itself. The expected false is the manager's current
    // setting, applied to a newly loaded helper.
    EXPECT_FALSE(weapons->AimAssists()[0]->enabled()) << "takes the manager's switch";
    weapons->SetAimAssistEnabled(true);
    EXPECT_TRUE(weapons->AimAssists()[0]->enabled());
    EXPECT_EQ(leadersLoaded, 1);

    // Index -1 selects no module, so the turret is unmounted and its helpers must leave the
    // manager's lists.
    mount->MountModule(-1);
    EXPECT_TRUE(weapons->TargetLeaders().empty());
    EXPECT_TRUE(weapons->GimbaledWeapons().empty());
    EXPECT_EQ(lockersUnloaded, 1);
}

TEST_F(WeaponsTest, GimballedWeaponsTurnOntoTheAimPointWithinTheirLimits) {
    Module* m = turret();
    mount->AddMountableModule(m, {}, true);
    engine::Node* aim = scene.createRoot("Aim");
    weapons->gimbalTargetTransform = engine::Ref<engine::Node>(aim);
    // The path must match the node names given in turret().
    engine::Node* pitch = m->node()->find("Yaw/Pitch");
    // The float is the expected elevation, with 0 marking a point in reach. Seen from the origin,
    // the first point is about 8 degrees up and 34 degrees to the side, while the second is about
    // 72 degrees up, far beyond the 30 degree limit.
    const std::pair<glm::vec3, float> cases[] = {
        {{20, 5, 30}, 0.0f},   // in reach: points straight at it
        {{0, 60, 20}, 30.0f},  // far above: stops at the 30 degree limit
    };
    for (const auto& [at, limit] : cases) {
        aim->setPosition(at);
        // Three seconds give the pivots time to turn and settle. The second case starts from the
        // pose the first one left.
        h.advance(3.0f);
        const glm::vec3 toAim = glm::normalize(at - pitch->position());
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN, hence the clamp.
        const float off = glm::degrees(std::acos(std::clamp(glm::dot(pitch->forward(), toAim), -1.0f, 1.0f)));
        if (limit == 0.0f) {
            EXPECT_LT(off, 1.0f) << "converged on the aim point";
        } else {
            // For a unit vector the y component is the sine of its elevation, whatever the yaw, so
            // 30 degrees corresponds to y = 0.5.
            const float elevation = glm::degrees(std::asin(pitch->forward().y));
            EXPECT_NEAR(elevation, limit, 1.0f) << "held at the limit";
        }
    }
}

}  // namespace
}  // namespace Halden::Skirmish
