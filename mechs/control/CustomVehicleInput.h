#pragma once

#include <vector>

#include "mechs/control/CustomInput.h"
#include "mechs/control/VehicleInput.h"

namespace Halden::Skirmish {

/// Configurable controls bound to events in content: axes report their value every frame, keys
/// and buttons their presses and releases.
class CustomVehicleInput : public VehicleInput {
public:
    std::vector<CustomInputEventItem> inputItems;

    void InputUpdate() override;

    static void describe(engine::Schema<CustomVehicleInput>& s);
};

}  // namespace Halden::Skirmish
