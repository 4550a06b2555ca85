#pragma once
// Checks shared by the settings files the player or a tester writes (input.json, services.json):
// a wrong field is reported with its JSON path and the value found, shown short and printable.

#include <initializer_list>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine::platform {

/// A settings file's field that is wrong: its JSON path and what is wrong with it.
struct SettingsFieldError {
    std::string path;
    std::string message;
};

/// `value` as an error shows it: compact JSON (bytes that are not UTF-8 replaced), cut to 60
/// characters.
inline std::string shownJson(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

/// Throws the error "expected <expected>, got <value>" for the field at `path`.
[[noreturn]] inline void failField(const std::string& path, std::string_view expected,
                                   const nlohmann::json& value) {
    throw SettingsFieldError{path, fmt::format("expected {}, got {}", expected, shownJson(value))};
}

/// Throws unless `object` is an object whose every key is one of `known`.
inline void checkFields(const nlohmann::json& object, const std::string& path,
                        std::initializer_list<std::string_view> known) {
    if (!object.is_object()) failField(path, "an object", object);
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == key;
        if (!found)
            throw SettingsFieldError{path + "/" + key,
                                     fmt::format("unknown field, got {}", shownJson(value))};
    }
}

}  // namespace engine::platform
