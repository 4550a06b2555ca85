/*
 * Asks the ad service on enable and again on each update, so the button follows availability as it
 * changes.
 */
#include "shell/RewardVideoButton.h"

#include "shell/ShellServices.h"

void RewardVideoButton::onEnable() {
    refresh();
}

void RewardVideoButton::update() {
    refresh();
}

void RewardVideoButton::refresh() {
    const bool available = ShellServices::ads().RewardVideoAvailable();
    if (button) button->interactable = available;
    // Equal values mean the notice is out of step: shown while videos are available, or hidden
    // while they are not.
    if (unavailableNotice && unavailableNotice->activeSelf() == available)
        unavailableNotice->setActive(!available);
}

void RewardVideoButton::describe(engine::Schema<RewardVideoButton>& s) {
    s.field("button", &RewardVideoButton::button)
        .field("unavailableNotice", &RewardVideoButton::unavailableNotice);
}
