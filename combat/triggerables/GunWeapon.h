#pragma once

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class HealthType;

/// Answers stats questions about a gun module (weapon displays, AI range choices).
class GunWeapon : public engine::Component {
public:
    /// Damage against `healthType` of the module's damage source, or of one shot of its
    /// projectile (its hit and what it makes when it goes off); 0 with none.
    float GetDamage(const HealthType* healthType) const;
    /// Launch speed of its projectile; the largest float for a beam (it hits at once); 0 otherwise.
    float GetSpeed() const;

    static void describe(engine::Schema<GunWeapon>& s);
};

}  // namespace Halden::Skirmish
