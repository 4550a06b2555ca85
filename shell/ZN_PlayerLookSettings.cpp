/*
 * Adjusts the mech's input once at start, and does nothing when no input is set.
 */
#include "shell/ZN_PlayerLookSettings.h"

#include "engine/content/Schema.h"
#include "mechs/control/MechInputSimple.h"
#include "shell/ZN_ControlSettings.h"

void ZN_PlayerLookSettings::onStart() {
    Halden::Skirmish::MechInputSimple* input = mechInput.get();
    if (!input) return;
    // The factor multiplies the current speed, so running this twice would compound it.
    input->SetLookRotationSpeed(input->LookRotationSpeed() * ZN_ControlSettings::lookSensitivity());
    input->SetInvertMouseVertical(ZN_ControlSettings::invertY());
}

void ZN_PlayerLookSettings::describe(engine::Schema<ZN_PlayerLookSettings>& s) {
    s.field("mechInput", &ZN_PlayerLookSettings::mechInput);
}
