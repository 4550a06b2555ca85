/*
 * Turns two configurable controls into eased rotation inputs for a gimballed vehicle. Initialize
 * finds the controller under the vehicle's node, and InputUpdate eases from the last values, sends
 * the result and stores it for the next call.
 */
#include "mechs/control/GimballedVehicleControls.h"

#include <algorithm>

#include "combat/Vehicle.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "mechs/GimbalController.h"
#include "mechs/GimballedVehicleController.h"

namespace Halden::Skirmish {

bool GimballedVehicleControls::Initialize(Vehicle* vehicle) {
    // The base must accept the vehicle before its node is used below.
    if (!VehicleInput::Initialize(vehicle)) return false;
    gimballedVehicleController = engine::Ref<GimballedVehicleController>(
        vehicle->node()->getComponentInChildren<GimballedVehicleController>(true));
    return static_cast<bool>(gimballedVehicleController);
}

void GimballedVehicleControls::InputUpdate() {
    if (!gimballedVehicleController) return;
    // The share of the remaining gap closed on each call: smoothing 0 gives 1, 1 gives 0.5 and 3
    // gives 0.25. The max keeps -1 from causing a division by zero.
    const float ease = 1.0f / (std::max(rotationSmoothing, 0.0f) + 1.0f);
    // With smoothing 1, a last value of 0 and a steady input of 1, the results run 0.5, 0.75,
    // 0.875.
    const float h =
        lastHorizontalInputValue + (horizontalRotationInput.FloatValue() - lastHorizontalInputValue) * ease;
    const float v =
        lastVerticalInputValue + (verticalRotationInput.FloatValue() - lastVerticalInputValue) * ease;
    // Positive vertical tilts down, so the value is negated unless inversion is on.
    gimballedVehicleController->SetRotationInputs(h, invertVerticalInput ? v : -v);
    lastHorizontalInputValue = h;
    // Stored before any sign change, so switching the inversion does not disturb the easing.
    lastVerticalInputValue = v;
}

void GimballedVehicleControls::describe(engine::Schema<GimballedVehicleControls>& s) {
    using C = GimballedVehicleControls;
    s.base<VehicleInput>()
        .field("gimballedVehicleController", &C::gimballedVehicleController)
        .field("rotationSmoothing", &C::rotationSmoothing)
        .field("horizontalRotationInput", &C::horizontalRotationInput)
        .field("verticalRotationInput", &C::verticalRotationInput)
        .field("invertVerticalInput", &C::invertVerticalInput)
        .operation("SetInvertVerticalInput", &C::SetInvertVerticalInput);
}

}  // namespace Halden::Skirmish
