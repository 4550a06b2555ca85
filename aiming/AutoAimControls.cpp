/*
 * Flips the vehicle's torso auto-aim on a key press. Initialize looks up the auto-aim component
 * below the vehicle's node and keeps a reference to it, and its result tells the caller whether
 * one was found. InputUpdate works through that reference, so without it the key does nothing.
 */
#include "aiming/AutoAimControls.h"

#include "aiming/GimballedVehicleAutoAim.h"
#include "combat/Vehicle.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/input/InputService.h"

namespace Halden::Skirmish::Mechs {

bool AutoAimControls::Initialize(Vehicle* vehicle) {
    if (!VehicleInput::Initialize(vehicle)) return false;
    aimComponent = engine::Ref<GimballedVehicleAutoAim>(
        vehicle->node()->getComponentInChildren<GimballedVehicleAutoAim>(true));
    return static_cast<bool>(aimComponent);
}

void AutoAimControls::InputUpdate() {
    GimballedVehicleAutoAim* aim = aimComponent.get();
    if (!aim || !engine::input::inputState().pressed(engine::input::KeyCode::T)) return;
    if (aim->AutoAimEnabled()) {
        aim->DisableAutoAim();
    } else {
        aim->EnableAutoAim();
    }
}

void AutoAimControls::describe(engine::Schema<AutoAimControls>& s) {
    s.base<VehicleInput>().field("aimComponent", &AutoAimControls::aimComponent);
}

}  // namespace Halden::Skirmish::Mechs
