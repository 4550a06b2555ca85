/*
 * Polls the reward-video hook on enable and on each update, so a hook installed or lost later
 * still switches the button.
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
    if (button) button->interactable = static_cast<bool>(ShellServices::rewardVideo);
}

void RewardVideoButton::describe(engine::Schema<RewardVideoButton>& s) {
    s.field("button", &RewardVideoButton::button);
}
