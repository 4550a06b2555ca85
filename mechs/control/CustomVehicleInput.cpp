/*
 * Raises the content-bound events of each configured control, in list order, on every InputUpdate
 * call.
 */
#include "mechs/control/CustomVehicleInput.h"

#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void CustomVehicleInput::InputUpdate() {
    for (CustomInputEventItem& item : inputItems) {
        const CustomInput& in = item.customInput;
        // Axes skip the edge tests because Down() and Up() only compare an axis with one half, and
        // would fire on every frame.
        if (in.inputType == CustomInputType::Axis) {
            item.onInputAxis.invoke(in.FloatValue());
            continue;
        }
        // The tests are independent: if both hold in one frame, down is raised before up.
        if (in.Down()) item.onInputDown.invoke();
        if (in.Up()) item.onInputUp.invoke();
    }
}

void CustomVehicleInput::describe(engine::Schema<CustomVehicleInput>& s) {
    s.base<VehicleInput>().field("inputItems", &CustomVehicleInput::inputItems);
}

}  // namespace Halden::Skirmish
