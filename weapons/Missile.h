#pragma once

#include "combat/projectiles/Projectile.h"
#include "radar/TargetLocker.h"

namespace Halden::Skirmish {

/// A guided projectile: carries its own target locker, which its launcher hands the target and
/// lock state it had at launch.
class Missile : public Projectile {
public:
    engine::Ref<Radar::TargetLocker> targetLocker;

    /// targetLocker := the locker in its subtree.
    void reset() override;
    void onCreate() override;
    virtual void SetTarget(Radar::Trackable* target);
    virtual void SetLockState(Radar::LockState lockState);

    static void describe(engine::Schema<Missile>& s);
};

}  // namespace Halden::Skirmish
