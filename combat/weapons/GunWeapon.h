#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class HealthModifier;
class HealthType;

/// Answers stats questions about a gun module (weapon displays, AI range choices).
class GunWeapon : public engine::Component {
public:
    /// Damage against `healthType` of the module's damage source, or of its projectile's; 0 with none.
    float GetDamage(const HealthType* healthType) const;
    /// Launch speed of its projectile; the largest float for a beam (it hits at once); 0 otherwise.
    float GetSpeed() const;

    /// A damage source's value against `healthType`: its default, replaced by the last override
    /// for that type.
    static float DamageOf(const HealthModifier& modifier, const HealthType* healthType);

    static void describe(engine::Schema<GunWeapon>& s);
};

}  // namespace Halden::Skirmish
