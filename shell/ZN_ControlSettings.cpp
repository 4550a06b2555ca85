/*
 * Keeps the player's look sensitivity, inverted look and colour-blind choice in the store and
 * mirrors them in three labels. No copy is held in the component: each button reads the current
 * value through a static reader, writes the new one and then redraws the labels from the store.
 */
#include "shell/ZN_ControlSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/store/Store.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SaveData.h"
#include "shell/ZN_SoundManager.h"

namespace {

void setText(const engine::Ref<engine::ui::Text>& label, std::string value) {
    if (label) label->text = std::move(value);
}

const char* onOff(bool on) {
    return on ? "On" : "Off";
}

}  // namespace

float ZN_ControlSettings::lookSensitivity() {
    const float v = storedData().getFloat(keys::kLookSensitivity, kDefaultSensitivity);
    // This has to come before the clamp, because NaN fails both comparisons in std::clamp and
    // would pass through unchanged.
    if (!std::isfinite(v)) return kDefaultSensitivity;
    return std::clamp(v, kMinSensitivity, kMaxSensitivity);
}

bool ZN_ControlSettings::invertY() {
    // Exactly 1 means on; a missing entry or another number reads as off, and the next toggle then
    // writes 1.
    return storedData().getInt(keys::kInvertY, 0) == 1;
}

bool ZN_ControlSettings::colorBlindPalette() {
    return storedData().getInt(keys::kColorBlindPalette, 0) == 1;
}

void ZN_ControlSettings::onEnable() {
    refreshLabels();
}

void ZN_ControlSettings::increaseSensitivity() {
    changeSensitivity(kSensitivityStep);
}

void ZN_ControlSettings::decreaseSensitivity() {
    changeSensitivity(-kSensitivityStep);
}

void ZN_ControlSettings::changeSensitivity(float delta) {
    ZN_SoundManager::click(*runtime());
    // Steps land on tenths, so repeated presses never drift off the labelled values.
    const float next = std::round((lookSensitivity() + delta) * 10.0f) / 10.0f;
    // The limits are applied after rounding: 1.0 goes up to 1.2, a stored 1.23 goes to 1.4, and at
    // 3.0 another step gives 3.2, which is stored as 3.0.
    storedData().setFloat(keys::kLookSensitivity, std::clamp(next, kMinSensitivity, kMaxSensitivity));
    refreshLabels();
}

void ZN_ControlSettings::toggleInvertY() {
    ZN_SoundManager::click(*runtime());
    storedData().setInt(keys::kInvertY, invertY() ? 0 : 1);
    refreshLabels();
}

void ZN_ControlSettings::toggleColorBlind() {
    ZN_SoundManager::click(*runtime());
    storedData().setInt(keys::kColorBlindPalette, colorBlindPalette() ? 0 : 1);
    refreshLabels();
}

void ZN_ControlSettings::refreshLabels() {
    // One decimal is enough because changeSensitivity stores tenths.
    setText(sensitivityText, fmt::format("{:.1f}", lookSensitivity()));
    setText(invertYText, onOff(invertY()));
    setText(colorBlindText, onOff(colorBlindPalette()));
}

void ZN_ControlSettings::describe(engine::Schema<ZN_ControlSettings>& s) {
    s.field("sensitivityText", &ZN_ControlSettings::sensitivityText)
        .field("invertYText", &ZN_ControlSettings::invertYText)
        .field("colorBlindText", &ZN_ControlSettings::colorBlindText)
        .operation("increaseSensitivity", &ZN_ControlSettings::increaseSensitivity)
        .operation("decreaseSensitivity", &ZN_ControlSettings::decreaseSensitivity)
        .operation("toggleInvertY", &ZN_ControlSettings::toggleInvertY)
        .operation("toggleColorBlind", &ZN_ControlSettings::toggleColorBlind);
}
