/*
 * Passes each module mount found below the vehicle to each listed manager, once, when the
 * component starts.
 */
#include "hud/HUDVehicleMounts.h"

#include "combat/ModuleManager.h"
#include "combat/ModuleMount.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish::Radar {

void HUDVehicleMounts::onStart() {
    if (!vehicle) return;
    std::vector<ModuleMount*> mounts;
    vehicle->getComponentsInChildren(mounts);
    // Mounts form the outer loop, so a manager hears of them in the order the search returned
    // them.
    for (ModuleMount* mount : mounts) {
        for (const auto& manager : moduleManagers) {
            if (manager) manager->OnModuleMountAdded(mount);
        }
    }
}

void HUDVehicleMounts::describe(engine::Schema<HUDVehicleMounts>& s) {
    s.field("vehicle", &HUDVehicleMounts::vehicle).field("moduleManagers", &HUDVehicleMounts::moduleManagers);
}

}  // namespace Halden::Skirmish::Radar
