/*
 * Connects a launcher to the missiles it fires and reports their stats. While the component is
 * alive it listens for launches, and each launched missile receives the target and lock state held
 * by the weapon's locker at that moment. The stat getters launch nothing: they read components
 * from the launcher's projectile template, and answer zero when the launcher or the needed
 * component is absent.
 */
#include "weapons/MissileWeapon.h"

#include "combat/HealthModifier.h"
#include "combat/missiles/VehicleEngines3D.h"
#include "combat/weapons/GunWeapon.h"
#include "combat/weapons/ProjectileLauncher.h"
#include "combat/weapons/Repeater.h"
#include "combat/weapons/Triggerable.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "radar/TargetLocker.h"
#include "weapons/Missile.h"

namespace Halden::Skirmish {

void MissileWeapon::reset() {
    targetLocker =
        engine::Ref<Radar::TargetLocker>(node()->getComponentInChildren<Radar::TargetLocker>(true));
    triggerable = engine::Ref<Triggerable>(node()->getComponentInChildren<Triggerable>(true));
    repeater = engine::Ref<Repeater>(node()->getComponentInChildren<Repeater>(true));
    projectileLauncher =
        engine::Ref<ProjectileLauncher>(node()->getComponentInChildren<ProjectileLauncher>(true));
}

void MissileWeapon::onStart() {
    if (projectileLauncher)
        projectileLauncher->onProjectileLaunched.add(this, &MissileWeapon::OnMissileLaunched);
}

// Mirrors onStart, so the launcher does not keep a callback into a destroyed component.
void MissileWeapon::onDestroy() {
    if (projectileLauncher)
        projectileLauncher->onProjectileLaunched.remove(this, &MissileWeapon::OnMissileLaunched);
}

void MissileWeapon::OnMissileLaunched(engine::Node* missileObject) {
    Missile* missile = missileObject ? missileObject->getComponent<Missile>() : nullptr;
    // This also covers a null object, so the warning appears in that case too.
    if (!missile) {
        engine::log::warn("Launched missile has no Missile component. Please add one.");
        return;
    }
    // Without a locker the missile is explicitly given a null target and NoLock.
    Radar::Trackable* target = targetLocker ? targetLocker->Target() : nullptr;
    missile->SetTarget(target);
    // Every state other than Locked is passed on as NoLock, so a lock still in progress does not
    // carry over to the missile.
    const bool locked = targetLocker && targetLocker->LockState() == Radar::LockState::Locked;
    missile->SetLockState(locked ? Radar::LockState::Locked : Radar::LockState::NoLock);
}

float MissileWeapon::GetMissileDamage(const HealthType* healthType) const {
    const auto* modifier =
        projectileLauncher
            ? engine::templateComponent<HealthModifier>(projectileLauncher->ProjectileTemplate())
            : nullptr;
    // Damage goes through GunWeapon's calculation, so guns and missiles share one rule for a given
    // health type.
    return modifier ? GunWeapon::DamageOf(*modifier, healthType) : 0.0f;
}

float MissileWeapon::GetMissileRange() const {
    const auto* locker =
        projectileLauncher
            ? engine::templateComponent<Radar::TargetLocker>(projectileLauncher->ProjectileTemplate())
            : nullptr;
    return locker ? locker->LockingRange() : 0.0f;
}

float MissileWeapon::GetMissileSpeed() const {
    const auto* engines =
        projectileLauncher
            ? engine::templateComponent<VehicleEngines3D>(projectileLauncher->ProjectileTemplate())
            : nullptr;
    // The result is the length of the per-axis vector, not its largest component: axis speeds of
    // (30, 0, 40) give 50.
    return engines ? glm::length(engines->GetDefaultMaxSpeedByAxis(false)) : 0.0f;
}

float MissileWeapon::GetMissileAgility() const {
    const auto* engines =
        projectileLauncher
            ? engine::templateComponent<VehicleEngines3D>(projectileLauncher->ProjectileTemplate())
            : nullptr;
    // Steering forces are combined the same way, so (2, 3, 6) gives 7; compare values only with
    // others from this getter.
    return engines ? glm::length(engines->MaxSteeringForces()) : 0.0f;
}

void MissileWeapon::describe(engine::Schema<MissileWeapon>& s) {
    s.field("targetLocker", &MissileWeapon::targetLocker)
        .field("triggerable", &MissileWeapon::triggerable)
        .field("repeater", &MissileWeapon::repeater)
        .field("projectileLauncher", &MissileWeapon::projectileLauncher);
}

}  // namespace Halden::Skirmish
