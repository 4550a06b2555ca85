#pragma once

#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class Damageable;
}

/// A body part whose loss slows the mech: `movementModifier` comes off the movement factor
/// while `damageable` is destroyed.
struct DamageableMovementModifier {
    engine::Ref<Halden::Skirmish::Damageable> damageable;
    float movementModifier = 0.5f;

    static void describe(engine::Schema<DamageableMovementModifier>& s);
};
