/*
 * Passes target and lock state through to the locker the missile carries. The locker is either
 * already assigned or found in the subtree on creation, and both setters do nothing when there is
 * none.
 */
#include "weapons/Missile.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void Missile::reset() {
    targetLocker =
        engine::Ref<Radar::TargetLocker>(node()->getComponentInChildren<Radar::TargetLocker>(true));
}

void Missile::onCreate() {
    Projectile::onCreate();
    // An assigned locker is kept; the subtree search runs only when the reference is empty.
    if (!targetLocker) reset();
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
