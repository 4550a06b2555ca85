#pragma once

#include "engine/content/Asset.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// A kind of module (a gun, a missile launcher, a shield). Mounts may accept only some kinds.
/// An identity asset without fields, loaded once from content/assets/ and compared by address.
class ModuleType final : public engine::Asset {
public:
    static void describe(engine::Schema<ModuleType>&) {}
};

}  // namespace Halden::Skirmish
