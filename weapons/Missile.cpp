/*
 * Forwards the target and lock state from the launcher to the missile's own locker, and does
 * nothing with them when there is no locker. Enabling wipes the target, so a launcher must hand
 * over its own after the missile is enabled.
 */
#include "weapons/Missile.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "radar/TargetLeader.h"

namespace Halden::Skirmish {

void Missile::reset() {
    targetLocker =
        engine::Ref<Radar::TargetLocker>(node()->getComponentInChildren<Radar::TargetLocker>(true));
}

void Missile::onCreate() {
    Projectile::onCreate();
    // A locker that is already set is kept; the subtree is searched only for a missing one.
    if (!targetLocker) reset();
    std::vector<Radar::TargetLeader*> found;
    node()->getComponentsInChildren(found, true);
    leaders_.assign(found.begin(), found.end());
}

void Missile::onEnable() {
    Projectile::onEnable();
    if (targetLocker) targetLocker->SetTarget(nullptr);
    for (const auto& leader : leaders_) {
        if (leader) leader->ClearTarget();
    }
}

void Missile::SetTarget(Radar::Trackable* target) {
    if (targetLocker) targetLocker->SetTarget(target);
}

void Missile::SetLockState(Radar::LockState lockState) {
    if (targetLocker) targetLocker->SetLockState(lockState);
}

void Missile::describe(engine::Schema<Missile>& s) {
    s.base<Projectile>().field("targetLocker", &Missile::targetLocker);
}

}  // namespace Halden::Skirmish
