/*
 * Runs a three-state lock on one target. update tests the zone each frame and makes at most one
 * transition, and SetLockState carries it out by storing the state, stamping the time and raising
 * the matching event. The timestamp taken on entering Locking is what the lock timer is measured
 * from.
 */
#include "radar/TargetLocker.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "radar/RadarMath.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish::Radar {

Trackable* TargetLocker::Target() const {
    return target.get();
}

void TargetLocker::SetTarget(Trackable* t) {
    target = t;
    // The target is stored first, so onNoLock already carries the new one, or null when cleared.
    SetLockState(LockState::NoLock);
}

bool TargetLocker::TargetInLockZone() {
    const Trackable* t = target.get();
    if (!t) return false;
    const glm::vec3 toTarget = t->node()->position() - node()->position();
    if (glm::length(toTarget) > lockingRange) return false;
    // The angle is measured from the axis, so 7 accepts a cone 14 degrees wide. A target at the
    // locker's own position gives angle 0.
    return angleDegrees(node()->forward(), toTarget) <= lockingAngle;
}

void TargetLocker::SetLockState(Radar::LockState s) {
    // State and time are written before the event, so handlers see the new values.
    lockState = s;
    lockStateChangeTime = static_cast<float>(engine::Time::time());
    Trackable* t = target.get();
    switch (s) {
        case LockState::NoLock:
            onNoLock.invoke(t);
            break;
        case LockState::Locking:
            onLocking.invoke(t);
            break;
        case LockState::Locked:
            onLocked.invoke(t);
            break;
    }
}

void TargetLocker::update() {
    switch (lockState) {
        case LockState::NoLock:
            if (TargetInLockZone()) SetLockState(LockState::Locking);
            break;
        case LockState::Locking:
            // The zone is tested before the timer, so a target that has just left cannot lock.
            // With lockingTime 3, Locking entered at 10 s locks at the first update after 13 s.
            // Time also counts while lockingEnabled is false, so enabling it late can lock at
            // once.
            if (!TargetInLockZone()) {
                SetLockState(LockState::NoLock);
            } else if (static_cast<float>(engine::Time::time()) - lockStateChangeTime > lockingTime &&
                       lockingEnabled) {
                SetLockState(LockState::Locked);
            }
            break;
        case LockState::Locked:
            // lockingEnabled is not consulted here: switching it off keeps an existing lock.
            if (!TargetInLockZone()) SetLockState(LockState::NoLock);
            break;
    }
}

void TargetLocker::describe(engine::Schema<TargetLocker>& s) {
    s.field("lockingTime", &TargetLocker::lockingTime)
        .field("lockingAngle", &TargetLocker::lockingAngle)
        .field("lockingRange", &TargetLocker::lockingRange)
        .field("lockingEnabled", &TargetLocker::lockingEnabled)
        .event("onLocking", &TargetLocker::onLocking)
        .event("onLocked", &TargetLocker::onLocked)
        .event("onNoLock", &TargetLocker::onNoLock);
}

Radar::TargetSelector* TargetSelectorTargetLocker::TargetSelector() const {
    return targetSelector.get();
}
// Inside the class, TargetSelector names the getter, so the parameter type needs the Radar
// qualifier.
void TargetSelectorTargetLocker::SetTargetSelector(Radar::TargetSelector* s) {
    targetSelector = s;
}

void TargetSelectorTargetLocker::describe(engine::Schema<TargetSelectorTargetLocker>& s) {
    s.base<TargetLocker>().field("targetSelector", &TargetSelectorTargetLocker::targetSelector);
}

}  // namespace Halden::Skirmish::Radar
