/*
 * Stores each key as a set of source bits, so that several devices can hold it together and edges
 * come from the set turning non-empty or empty. Axes are found by name.
 */
#include "engine/input/InputState.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::input {

void InputState::setKeySource(KeyCode key, std::uint16_t source, bool down) {
    if (key == KeyCode::None || !inKeyRange(key)) return;
    KeyEntry& entry = keys_[keyIndex(key)];
    // With keyboard (1) and touch button (64) both holding a key, releasing the keyboard leaves
    // 64, so no released edge is made.
    const bool was = entry.sources != 0;
    entry.sources = down ? static_cast<std::uint16_t>(entry.sources | source)
                         : static_cast<std::uint16_t>(entry.sources & ~source);
    const bool now = entry.sources != 0;
    if (!was && now) entry.pressed = true;
    // Neither edge clears the other: a key going down and up between two clearEdges calls leaves
    // both set.
    if (was && !now) entry.released = true;
}

void InputState::clearEdges() {
    for (KeyEntry& entry : keys_)
        entry.pressed = entry.released = false;
}

int InputState::axisIndex(std::string_view name) const {
    // If two axes share a name, the first one is found.
    for (std::size_t i = 0; i < axes_.size(); ++i)
        if (axes_[i].name == name) return static_cast<int>(i);
    return -1;
}

float InputState::axis(std::string_view name) const {
    const int index = axisIndex(name);
    if (index < 0) {
        warnUnknownAxis(name);
        return 0.0f;
    }
    return axisAt(index);
}

float InputState::axisRaw(std::string_view name) const {
    const int index = axisIndex(name);
    if (index < 0) {
        warnUnknownAxis(name);
        return 0.0f;
    }
    return axisRawAt(index);
}

void InputState::warnUnknownAxis(std::string_view name) const {
    if (std::find(warnedAxes_.begin(), warnedAxes_.end(), name) != warnedAxes_.end()) return;
    warnedAxes_.emplace_back(name);
    log::warn("input: no axis named \"{}\"", name);
}

}  // namespace engine::input
