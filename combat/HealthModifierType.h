#pragma once

#include "engine/content/Asset.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// A kind of damage or healing (a weapon family, collisions). It travels with every damage and heal
/// call so that listeners (hit effects, HUD, AI) can react by kind.
/// An identity asset without fields, loaded once from content/assets/ and compared by address.
class HealthModifierType final : public engine::Asset {
public:
    static void describe(engine::Schema<HealthModifierType>&) {}
};

}  // namespace Halden::Skirmish
