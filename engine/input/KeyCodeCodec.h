#pragma once
// Content form of a key code: its canonical name ("Space", "LeftShift", "GamepadA") or its
// integer value (32). Header-only, for libraries that read content.

#include "engine/content/CodecJson.h"
#include "engine/input/KeyCode.h"

namespace engine {

template <>
struct Codec<input::KeyCode> {
    static void read(const Json& j, input::KeyCode& out, ReadContext& ctx) {
        std::optional<input::KeyCode> key;
        if (j.is_string()) {
            key = input::keyFromName(j.get<std::string>());
        } else if (j.is_number_integer()) {
            const auto value = j.get<long long>();
            if (value >= 0 && value < static_cast<long long>(input::kKeyCodeCount))
                key = input::keyFromValue(static_cast<int>(value));
        }
        if (!key) return ctx.error("expected a key name or key code, got " + describeJson(j));
        out = *key;
    }
    static Json write(const input::KeyCode& key, WriteContext&) { return std::string(input::keyName(key)); }
};

}  // namespace engine
