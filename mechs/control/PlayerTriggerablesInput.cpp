/*
 * Passes the press and release of the listed fire controls, and of on-screen buttons, to the
 * vehicle's triggerables manager as start and stop calls by trigger index. Initialize looks the
 * manager up on the bound vehicle; without one, input has no effect. Held indices are not recorded
 * here, so a started trigger relies on its matching stop call or on DisableInput.
 */
#include "mechs/control/PlayerTriggerablesInput.h"

#include "combat/Vehicle.h"
#include "combat/triggerables/TriggerablesManager.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void TriggerInput::describe(engine::Schema<TriggerInput>& s) {
    s.field("triggerIndex", &TriggerInput::triggerIndex).field("inputSettings", &TriggerInput::inputSettings);
}

bool PlayerTriggerablesInput::Initialize(Vehicle* vehicle) {
    if (!VehicleInput::Initialize(vehicle)) return false;
    triggerablesManager =
        engine::Ref<TriggerablesManager>(vehicle->node()->getComponentInChildren<TriggerablesManager>(true));
    return static_cast<bool>(triggerablesManager);
}

void PlayerTriggerablesInput::InputUpdate() {
    if (!triggerablesManager) return;
    for (const TriggerInput& t : triggerInputs) {
        // The two edges are tested separately, start before stop, so a control reporting both in
        // one frame ends with the stop.
        if (t.inputSettings.Down()) triggerablesManager->StartTriggeringAtIndex(t.triggerIndex);
        if (t.inputSettings.Up()) triggerablesManager->StopTriggeringAtIndex(t.triggerIndex);
    }
}

void PlayerTriggerablesInput::DisableInput() {
    VehicleInput::DisableInput();
    // A control still held now may be released while input is off, where InputUpdate would not
    // pass it on.
    if (triggerablesManager) triggerablesManager->StopTriggeringAll();
}

void PlayerTriggerablesInput::TriggerDown(int triggerIndex) {
    if (triggerablesManager) triggerablesManager->StartTriggeringAtIndex(triggerIndex);
}

void PlayerTriggerablesInput::TriggerUp(int triggerIndex) {
    if (triggerablesManager) triggerablesManager->StopTriggeringAtIndex(triggerIndex);
}

void PlayerTriggerablesInput::describe(engine::Schema<PlayerTriggerablesInput>& s) {
    s.base<VehicleInput>()
        .field("triggerInputs", &PlayerTriggerablesInput::triggerInputs)
        .field("triggerablesManager", &PlayerTriggerablesInput::triggerablesManager)
        .operation("TriggerDown", &PlayerTriggerablesInput::TriggerDown)
        .operation("TriggerUp", &PlayerTriggerablesInput::TriggerUp);
}

}  // namespace Halden::Skirmish
