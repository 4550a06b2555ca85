// The missile weapon hands launched missiles its locker's target and lock state.

#include <gtest/gtest.h>

#include "combat/CombatTypes.h"
#include "weapons/Missile.h"
#include "weapons/MissileWeapon.h"
#include "weapons/TargetingTypes.h"
#include "combat/triggerables/ProjectileLauncher.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/testing/Harness.h"
#include "radar/RadarTypes.h"
#include "radar/TargetLocker.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"

namespace Halden::Skirmish {
namespace {

// Checks what a missile weapon passes on when its launcher sends something out. The fixture builds
// a pod with a target locker, a launcher on a child node and the weapon. The tests fire nothing:
// they raise the launcher's onProjectileLaunched signal with a node of their own, then look at the
// missile's locker or at the log.
struct MissileWeaponTest : ::testing::Test {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Pod"));
    MissileWeapon* weapon = nullptr;
    Radar::TargetLocker* podLocker = nullptr;
    ProjectileLauncher* launcher = nullptr;

    MissileWeaponTest() {
        registerCombatTypes();
        Radar::registerRadarTypes();
        registerTargetingTypes();
        scene.createRoot("Radar")->addComponent<Radar::TrackableSceneManager>();
        engine::Node* pod = scene.createRoot("MissilePod");
        // Kept inactive until the locker, launcher and weapon are all in place, because the weapon
        // is given no launcher here and has to find it in the module.
        pod->setActive(false);
        podLocker = pod->addComponent<Radar::TargetLocker>();
        launcher = pod->createChild("Muzzle")->addComponent<ProjectileLauncher>();
        weapon = pod->addComponent<MissileWeapon>();
        pod->setActive(true);
        h.step();
    }

    Missile* missile() {
        engine::Node* n = scene.createRoot("Missile");
        n->setActive(false);
        auto* locker = n->addComponent<Radar::TargetLocker>();
        // With its own locking off, the state a test reads is the one handed over, not one this
        // locker worked out.
        locker->lockingEnabled = false;
        auto* m = n->addComponent<Missile>();
        n->setActive(true);
        return m;
    }
};

TEST_F(MissileWeaponTest, ALaunchedMissileGetsTheTargetAndTheLock) {
    ASSERT_EQ(weapon->projectileLauncher.get(), launcher) << "found in the module";
    auto* target = scene.createRoot("Enemy")->addComponent<Radar::Trackable>();
    h.step();
    podLocker->SetTarget(target);
    podLocker->SetLockState(Radar::LockState::Locked);
    Missile* m = missile();
    launcher->onProjectileLaunched.invoke(m->node());
    EXPECT_EQ(m->targetLocker->Target(), target);
    EXPECT_EQ(m->targetLocker->LockState(), Radar::LockState::Locked);

    podLocker->SetLockState(Radar::LockState::Locking);
    // A fresh missile, so the Locked state given to the first cannot be mistaken for this one's.
    Missile* unlocked = missile();
    launcher->onProjectileLaunched.invoke(unlocked->node());
    EXPECT_EQ(unlocked->targetLocker->LockState(), Radar::LockState::NoLock) << "locking is not locked";
}

TEST_F(MissileWeaponTest, ALaunchedObjectWithoutAMissileOnlyWarns) {
    // Has to exist before the launch to catch its warning, which is matched by its exact text.
    engine::log::Capture log;
    launcher->onProjectileLaunched.invoke(scene.createRoot("Rock"));
    EXPECT_EQ(
        log.count(engine::log::Level::Warn, "Launched missile has no Missile component. Please add one."), 1);
}

}  // namespace
}  // namespace Halden::Skirmish
