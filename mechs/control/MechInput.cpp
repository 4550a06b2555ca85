/*
 * Describes the field and the operation that MechInput adds to VehicleInput; the rotation and
 * movement vectors are not listed.
 */
#include "mechs/control/MechInput.h"

#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void MechInput::describe(engine::Schema<MechInput>& s) {
    s.base<VehicleInput>()
        .field("maxMovementInput", &MechInput::maxMovementInput)
        .operation("SetMaxMovementInput", &MechInput::SetMaxMovementInput);
}

}  // namespace Halden::Skirmish
