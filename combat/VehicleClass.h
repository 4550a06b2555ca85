#pragma once

#include "engine/content/Asset.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// A kind of vehicle (a mech, a car). Input components may restrict themselves to some kinds.
/// An identity asset without fields, loaded once from content/assets/ and compared by address.
class VehicleClass final : public engine::Asset {
public:
    static void describe(engine::Schema<VehicleClass>&) {}
};

}  // namespace Halden::Skirmish
