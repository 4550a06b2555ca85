/*
 * Gates the per-frame reading of inputs. onCreate binds the conditions that update() tests,
 * onStart stores the result of the virtual Initialize, and update() calls InputUpdate only when
 * all its gates are open.
 */
#include "mechs/control/GeneralInput.h"

#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void GeneralInput::onCreate() {
    inputUpdateConditions.Initialize();
}

void GeneralInput::onStart() {
    // With activateInputAtStart off, `initialized` stays false and update() does nothing until
    // other code sets it.
    if (activateInputAtStart) initialized = Initialize();
}

void GeneralInput::EnableInput() {
    // This opens one gate only; an input that has not been initialised stays idle.
    inputEnabled = true;
}

void GeneralInput::DisableInput() {
    inputEnabled = false;
}

bool GeneralInput::Initialize() {
    return true;
}

void GeneralInput::update() {
    // The conditions come last, so they are not evaluated while the input is uninitialised or
    // disabled.
    if (initialized && InputEnabled() && inputUpdateConditions.ConditionsMet()) InputUpdate();
}

void GeneralInput::describe(engine::Schema<GeneralInput>& s) {
    s.field("activateInputAtStart", &GeneralInput::activateInputAtStart)
        .field("inputEnabled", &GeneralInput::inputEnabled)
        .field("inputUpdateConditions", &GeneralInput::inputUpdateConditions)
        .field("debugInitialization", &GeneralInput::debugInitialization)
        .operation("EnableInput", &GeneralInput::EnableInput)
        .operation("DisableInput", &GeneralInput::DisableInput);
}

}  // namespace Halden::Skirmish
