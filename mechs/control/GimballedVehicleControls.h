/*
 * Declares a vehicle input that holds its target controller, its two controls and the eased values
 * carried from one frame to the next.
 */
#pragma once

#include "engine/core/Ref.h"
#include "mechs/control/CustomInput.h"
#include "mechs/control/VehicleInput.h"

namespace Halden::Skirmish {

class GimballedVehicleController;

/// Turns a gimballed vehicle (a turret) from two configurable inputs, eased by
/// `rotationSmoothing`.
class GimballedVehicleControls : public VehicleInput {
public:
    engine::Ref<GimballedVehicleController> gimballedVehicleController;
    // 0 passes the inputs straight through and larger values lag more; negative values act as 0.
    float rotationSmoothing = 0.0f;
    // The string argument selects the axis constructor, so both controls start as axes.
    CustomInput horizontalRotationInput{"Gimbal Controls", "Horizontal Rotation", std::string("Mouse X")};
    CustomInput verticalRotationInput{"Gimbal Controls", "Vertical Rotation", std::string("Mouse Y")};
    bool invertVerticalInput = false;
    // The last eased values, with the vertical one kept before inversion. They are run-time state
    // and are not listed in describe().
    float lastHorizontalInputValue = 0.0f;
    float lastVerticalInputValue = 0.0f;

    bool InvertVerticalInput() const { return invertVerticalInput; }
    void SetInvertVerticalInput(bool invert) { invertVerticalInput = invert; }

    bool Initialize(Vehicle* vehicle) override;
    void InputUpdate() override;

    static void describe(engine::Schema<GimballedVehicleControls>& s);
};

}  // namespace Halden::Skirmish
