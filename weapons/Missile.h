#pragma once

#include "combat/projectiles/Projectile.h"
#include "radar/TargetLocker.h"

#include <vector>

namespace Halden::Skirmish::Radar {
class TargetLeader;
}

namespace Halden::Skirmish {

/// A guided projectile: carries its own target locker, which its launcher hands the target and
/// lock state it had at launch.
class Missile : public Projectile {
public:
    engine::Ref<Radar::TargetLocker> targetLocker;

    /// targetLocker := the locker in its subtree.
    void reset() override;
    /// Also finds the target leaders of its subtree.
    void onCreate() override;
    /// A new flight starts with no target: its locker and its target leaders let go of the last
    /// flight's (the launcher hands it this flight's).
    void onEnable() override;
    virtual void SetTarget(Radar::Trackable* target);
    virtual void SetLockState(Radar::LockState lockState);

    static void describe(engine::Schema<Missile>& s);

private:
    std::vector<engine::Ref<Radar::TargetLeader>> leaders_;  ///< of its subtree, found at creation
};

}  // namespace Halden::Skirmish
