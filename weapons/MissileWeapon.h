#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class HealthType;
class ProjectileLauncher;
class Repeater;
class Triggerable;
namespace Radar {
class TargetLocker;
}

/// The weapon component of a missile module: hands each launched missile the target its own
/// locker holds and whether it is locked, and answers stats from the missile template.
class MissileWeapon : public engine::Component {
public:
    engine::Ref<Radar::TargetLocker> targetLocker;
    engine::Ref<Triggerable> triggerable;
    engine::Ref<Repeater> repeater;
    engine::Ref<ProjectileLauncher> projectileLauncher;

    /// Finds its parts in the module's subtree.
    void reset() override;
    /// Listens to the launcher.
    void onStart() override;
    void onDestroy() override;
    void OnMissileLaunched(engine::Node* missileObject);

    float GetMissileDamage(const HealthType* healthType) const;
    /// The locking range of the missile's own locker.
    float GetMissileRange() const;
    /// The top speed of the missile's flight engine.
    float GetMissileSpeed() const;
    /// The length of the flight engine's steering forces.
    float GetMissileAgility() const;

    static void describe(engine::Schema<MissileWeapon>& s);
};

}  // namespace Halden::Skirmish
