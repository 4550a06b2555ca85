/*
 * Links a missile launcher to the weapon's target locker: each launch raises an event, and the
 * handler copies the locker's current target and lock onto the new missile. The figures for
 * damage, range, speed and agility are worked out on each call from the launcher's missile
 * template, so they need no launched missile. Without a launcher that template reference is empty.
 */
#include "weapons/MissileWeapon.h"

#include "combat/missiles/VehicleEngines3D.h"
#include "combat/projectiles/DeactivateAfterLifetime.h"
#include "combat/triggerables/ProjectileLauncher.h"
#include "combat/triggerables/Repeater.h"
#include "combat/triggerables/ShotStats.h"
#include "combat/triggerables/Triggerable.h"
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

// Pairs with the subscription made at start, so the launcher does not keep calling a weapon that
// is gone.
void MissileWeapon::onDestroy() {
    if (projectileLauncher)
        projectileLauncher->onProjectileLaunched.remove(this, &MissileWeapon::OnMissileLaunched);
}

void MissileWeapon::OnMissileLaunched(engine::Node* missileObject) {
    Missile* missile = missileObject ? missileObject->getComponent<Missile>() : nullptr;
    if (!missile) {
        engine::log::warn("Launched missile has no Missile component. Please add one.");
        return;
    }
    Radar::Trackable* target = targetLocker ? targetLocker->Target() : nullptr;
    // A null target is handed over too, so the missile then flies without one.
    missile->SetTarget(target);
    // The lock is reduced to two states: anything short of a full lock, or no locker at all,
    // launches as no lock.
    const bool locked = targetLocker && targetLocker->LockState() == Radar::LockState::Locked;
    missile->SetLockState(locked ? Radar::LockState::Locked : Radar::LockState::NoLock);
}

engine::TemplateRef MissileWeapon::missileTemplate() const {
    return projectileLauncher ? projectileLauncher->ProjectileTemplate() : engine::TemplateRef{};
}

float MissileWeapon::GetMissileDamage(const HealthType* healthType) const {
    return shotStats::damage(missileTemplate(), healthType);
}

float MissileWeapon::GetMissileRange() const {
    // A missile is guided only onto what the weapon's own locker locked before launch; the
    // missile's locker merely receives that target.
    const Radar::TargetLocker* locker = targetLocker.get();
    // Only a weapon without a locker takes the locking range from the missile's template; with
    // neither, the range starts at zero.
    if (!locker) locker = engine::templateComponent<Radar::TargetLocker>(missileTemplate());
    float range = locker ? locker->LockingRange() : 0.0f;
    // Nor does it reach further than it flies in its lifetime at its top speed.
    if (const auto* lifetime = engine::templateComponent<DeactivateAfterLifetime>(missileTemplate())) {
        const float reach = GetMissileSpeed() * lifetime->lifeTime;
        // The shorter of the two limits wins: a locking range of 1000 with a speed of 100 and a
        // lifetime of 5 gives a reach of 500, so 500 is returned. A reach of zero, as when the
        // template has no engines, is ignored instead of cutting the range to nothing, and a
        // locking range of zero gives way to any positive reach.
        if (reach > 0.0f && (range <= 0.0f || reach < range)) range = reach;
    }
    return range;
}

float MissileWeapon::GetMissileSpeed() const {
    // Guidance always thrusts straight ahead, so the forward axis's top speed is the one flown.
    const auto* engines = engine::templateComponent<VehicleEngines3D>(missileTemplate());
    return engines ? engines->GetDefaultMaxSpeedByAxis(false).z : 0.0f;
}

float MissileWeapon::GetMissileAgility() const {
    const auto* engines = engine::templateComponent<VehicleEngines3D>(missileTemplate());
    // Folds the steering forces of the three axes into one figure by vector length: forces of 3, 4
    // and 0 give 5. A template without engines counts as zero.
    return engines ? glm::length(engines->MaxSteeringForces()) : 0.0f;
}

void MissileWeapon::describe(engine::Schema<MissileWeapon>& s) {
    s.field("targetLocker", &MissileWeapon::targetLocker)
        .field("triggerable", &MissileWeapon::triggerable)
        .field("repeater", &MissileWeapon::repeater)
        .field("projectileLauncher", &MissileWeapon::projectileLauncher);
}

}  // namespace Halden::Skirmish
