#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class Module;
class ModuleMount;
}  // namespace Halden::Skirmish

namespace Halden::Skirmish::Radar {
class HUDRadar;
class HUDTargetBoxes;
}  // namespace Halden::Skirmish::Radar

/// Shows the aiming of a vehicle's weapons on its HUD: the lead points of the modules' target
/// leaders and the locks of their target lockers go to the target boxes (and the locks to the
/// radar) for as long as the modules stay mounted. The modules come from loadouts at start, so
/// the scene cannot list them itself.
class HUDModuleTargetingLinker : public engine::Component {
public:
    std::vector<engine::Ref<Halden::Skirmish::ModuleMount>> moduleMounts;
    engine::Ref<Halden::Skirmish::Radar::HUDTargetBoxes> hudTargetBoxes;
    engine::Ref<Halden::Skirmish::Radar::HUDRadar> hudRadar;

    void OnModuleMounted(Halden::Skirmish::Module* module);
    void OnModuleUnmounted(Halden::Skirmish::Module* module);
    void onStart() override;

    static void describe(engine::Schema<HUDModuleTargetingLinker>& s);
};
