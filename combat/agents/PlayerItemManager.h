#pragma once

#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// The loadout catalogue: the vehicle templates a player may pick and the module templates the
/// stored loadouts refer to by index.
class PlayerItemManager : public engine::Component {
public:
    std::vector<engine::TemplateRef> vehicles;
    std::vector<engine::TemplateRef> moduleTemplates;

    static void describe(engine::Schema<PlayerItemManager>& s);
};

}  // namespace Halden::Skirmish
