/*
 * Keeps forced axis values in a list searched by name: setting a listed axis replaces its value,
 * and clearing an unlisted one does nothing.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine::input {

void ScriptedInput::setAxis(std::string_view name, float value) {
    for (auto& [axis, v] : overrides_)
        if (axis == name) {
            v = value;
            return;
        }
    overrides_.emplace_back(std::string(name), value);
}

void ScriptedInput::clearAxis(std::string_view name) {
    std::erase_if(overrides_, [&](const auto& entry) { return entry.first == name; });
}

}  // namespace engine::input
