#pragma once

#include "engine/content/Asset.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// A kind of health (hull, armour, shield). Every health pool holds one kind; damage values can be
/// overridden per kind.
/// An identity asset without fields, loaded once from content/assets/ and compared by address.
class HealthType final : public engine::Asset {
public:
    static void describe(engine::Schema<HealthType>&) {}
};

}  // namespace Halden::Skirmish
