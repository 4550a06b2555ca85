#pragma once

#include "engine/content/TemplateRef.h"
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

    /// Damage of one missile that lands: its hit and the blast it makes.
    float GetMissileDamage(const HealthType* healthType) const;
    /// How far it can strike: the locking range of the weapon's own locker (the missile's when
    /// the weapon has none), but no further than a missile flies in its lifetime at top speed.
    float GetMissileRange() const;
    /// The top forward speed of the missile's flight engine (guidance always thrusts ahead).
    float GetMissileSpeed() const;
    /// The length of the flight engine's steering forces.
    float GetMissileAgility() const;

    static void describe(engine::Schema<MissileWeapon>& s);

private:
    engine::TemplateRef missileTemplate() const;
};

}  // namespace Halden::Skirmish
