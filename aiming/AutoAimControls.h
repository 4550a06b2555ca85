#pragma once

#include "engine/core/Ref.h"
#include "mechs/control/VehicleInput.h"

namespace engine {
template <class T>
class Schema;
}

namespace Halden::Skirmish::Mechs {

class GimballedVehicleAutoAim;

/// The player's auto-aim toggle: key T switches the vehicle's torso auto-aim on and off.
class AutoAimControls : public VehicleInput {
public:
    engine::Ref<GimballedVehicleAutoAim> aimComponent;

    void InputUpdate() override;
    /// Passes when the vehicle (or a part below it) carries a torso auto-aim.
    bool Initialize(Vehicle* vehicle) override;

    static void describe(engine::Schema<AutoAimControls>& s);
};

}  // namespace Halden::Skirmish::Mechs
