#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish::Radar {

class Trackable;
class TargetSelector;

enum class LockState : int { NoLock = 0, Locking = 1, Locked = 2 };

using TargetLockerEventHandler = engine::Event<Trackable*>;

/// Turns a target into a lock: `Locking` while the target is inside the cone of `lockingAngle`
/// around the forward axis and within `lockingRange`, `Locked` once it stayed there longer than
/// `lockingTime`; leaving the zone goes back to `NoLock`, and a new target restarts the lock.
class TargetLocker : public engine::Component {
public:
    engine::Ref<Trackable> target;
    float lockingTime = 3.0f;
    float lockingAngle = 7.0f;
    float lockingRange = 1000.0f;
    Radar::LockState lockState = Radar::LockState::NoLock;
    float lockStateChangeTime = 0.0f;
    bool lockingEnabled = true;
    TargetLockerEventHandler onLocking;
    TargetLockerEventHandler onLocked;
    TargetLockerEventHandler onNoLock;

    Trackable* Target() const;
    float LockingTime() const { return lockingTime; }
    float LockingAngle() const { return lockingAngle; }
    float LockingRange() const { return lockingRange; }
    Radar::LockState LockState() const { return lockState; }
    float LockStateChangeTime() const { return lockStateChangeTime; }

    virtual void SetTarget(Trackable* t);
    /// Within range and inside the cone (both bounds inclusive); false without a target.
    virtual bool TargetInLockZone();
    /// Records the state and the time, and raises the state's event, also when unchanged.
    virtual void SetLockState(Radar::LockState s);
    void update() override;

    static void describe(engine::Schema<TargetLocker>& s);
};

/// A locker that knows the selector feeding it; no behaviour of its own.
class TargetSelectorTargetLocker : public TargetLocker {
public:
    engine::Ref<Radar::TargetSelector> targetSelector;

    Radar::TargetSelector* TargetSelector() const;
    void SetTargetSelector(Radar::TargetSelector* s);

    static void describe(engine::Schema<TargetSelectorTargetLocker>& s);
};

}  // namespace Halden::Skirmish::Radar
