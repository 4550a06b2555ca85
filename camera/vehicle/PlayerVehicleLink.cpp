/*
 * Passes the configured vehicle to the first vehicle camera and the rumble manager at start, then
 * announces it to listeners; without a vehicle it does nothing.
 */
#include "camera/vehicle/PlayerVehicleLink.h"

#include "camera/effects/SKMRumbleManager.h"
#include "camera/vehicle/VehicleCamera.h"
#include "combat/Vehicle.h"
#include "engine/content/Schema.h"
#include "engine/core/Runtime.h"

namespace Halden::Skirmish {

void PlayerVehicleLink::onStart() {
    Vehicle* v = vehicle.get();
    if (!v) return;
    if (auto* camera = runtime()->findFirst<VehicleCamera>()) camera->SetVehicle(v);
    // The cast yields null both for a missing manager and for a plain RumbleManager, which keeps
    // its own listener.
    if (auto* rumble =
            dynamic_cast<Effects::SKMRumbleManager*>(runtime()->singleIfAny<Effects::RumbleManager>()))
        rumble->SetPlayerVehicle(v);
    onPlayerVehicle.invoke(v);
}

void PlayerVehicleLink::describe(engine::Schema<PlayerVehicleLink>& s) {
    s.field("vehicle", &PlayerVehicleLink::vehicle)
        .event("onPlayerVehicle", &PlayerVehicleLink::onPlayerVehicle);
}

}  // namespace Halden::Skirmish
