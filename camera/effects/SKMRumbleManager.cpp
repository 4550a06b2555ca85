/*
 * Points the inherited listener at a vehicle's node, while the level calculation and the single
 * Instance stay those of the base manager.
 */
#include "camera/effects/SKMRumbleManager.h"

#include "combat/Vehicle.h"
#include "engine/content/Schema.h"

namespace Halden::Effects {

void SKMRumbleManager::SetPlayerVehicle(Skirmish::Vehicle* vehicle) {
    SetListener(vehicle ? vehicle->node() : nullptr);
}

void SKMRumbleManager::describe(engine::Schema<SKMRumbleManager>& s) {
    s.base<RumbleManager>();
}

}  // namespace Halden::Effects
