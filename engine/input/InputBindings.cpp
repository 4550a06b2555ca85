/*
 * Turns JSON settings text into named axes, key aliases and a touch layout, laid over a built-in
 * set. The loader reads the file and hands its text to the parser, which first streams through it
 * to locate syntax errors, then builds the document and walks it with the read helpers. A helper
 * gets a value with its JSON path and throws on a bad one; the parser catches that and turns it
 * into an error text. Axes must be merged before the touch layout is checked, because touch
 * controls refer to axes by name. All changes go into a local copy, so an error drops everything
 * read so far.
 */
#include "engine/input/InputBindings.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/JsonFieldChecks.h"

namespace engine::input {
namespace {

using nlohmann::json;

// Thrown inside the parser only; carries the JSON path and the message.
using BindingError = engine::platform::SettingsFieldError;

/// Reads through a document without building it, keeping the JSON path of the current value;
/// on the first error keeps " <path>: <what>, got <token>" (or the syntax error's byte).
struct JsonPathChecker : nlohmann::json_sax<json> {
    // One open object or array. An array level uses `index`, the position of the element being
    // read; an object level uses `key`, the field being read.
    struct Level {
        bool array = false;
        std::size_t index = 0;
        std::string key;
    };
    // Outermost container first; a level is pushed when a container opens and popped when it
    // closes, so joining the levels gives the current path.
    std::vector<Level> levels;
    std::string error;

    // Joins the open levels into a path: an object at key "axes", an array at index 0 and an
    // object at key "gravity" give "/axes/0/gravity". With no level open the path is "/", the
    // document itself.
    std::string path() const {
        std::string p;
        for (const Level& l : levels)
            p += l.array ? "/" + std::to_string(l.index) : "/" + l.key;
        return p.empty() ? "/" : p;
    }
    // Called after each complete value, so inside an array the index then points at the next
    // element. An object needs no step, since its next key overwrites the old one. Returning true
    // tells the JSON library to go on.
    bool value() {
        if (!levels.empty() && levels.back().array) ++levels.back().index;
        return true;
    }
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override {
        levels.push_back({false, 0, {}});
        return true;
    }
    bool key(string_t& k) override {
        levels.back().key = k;
        return true;
    }
    bool end_object() override {
        // Pop first, then count: the closed container is itself one value of its parent. In [[1,
        // 2], 3] the outer index goes from 0 to 1 when the inner array closes; counting before the
        // pop would advance the inner level, and later paths would be wrong.
        levels.pop_back();
        return value();
    }
    bool start_array(std::size_t) override {
        levels.push_back({true, 0, {}});
        return true;
    }
    bool end_array() override {
        levels.pop_back();
        return value();
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) override {
        // The library reports a number that overflows a double as out_of_range and broken syntax
        // as another exception type, so the type picks the message. The overflowing number has not
        // been counted yet, so path() still names it. Its text is cut to 60 characters to keep a
        // very long number from flooding the message.
        if (dynamic_cast<const json::out_of_range*>(&e)) {
            error = fmt::format(" {}: a number too large for any field, got {}", path(), token.substr(0, 60));
        } else {
            // This text starts with a colon and the other with a space and a path, because the
            // parser puts the source name directly in front of either.
            error = fmt::format(": not valid JSON (syntax error at byte {})", position);
        }
        return false;
    }
};

using engine::platform::checkFields;

// Being noreturn lets the readers below end in a call to this without a return value, and lets
// them use the value after a failed check as if the check had passed. It must therefore never come
// back.
[[noreturn]] void fail(const std::string& path, std::string_view expected, const json& value) {
    engine::platform::failField(path, expected, value);
}

// `expected` is only the wording of the error, so it has to be kept in step with `min` and `max`
// by hand.
float readNumber(const json& value, const std::string& path, float min, float max,
                 std::string_view expected) {
    if (!value.is_number()) fail(path, expected, value);
    const double v = value.get<double>();
    // The range is tested on the double, before narrowing, so a value such as 1e300 is refused
    // while it is still exact instead of being converted to a float that cannot hold it.
    if (v < min || v > max) fail(path, expected, value);
    return static_cast<float>(v);
}

bool readBool(const json& value, const std::string& path) {
    if (!value.is_boolean()) fail(path, "true or false", value);
    return value.get<bool>();
}

// An empty string is refused like a wrong type, so the names read through here have at least one
// character.
std::string readString(const json& value, const std::string& path) {
    if (!value.is_string() || value.get<std::string>().empty()) fail(path, "a non-empty string", value);
    return value.get<std::string>();
}

// Takes a name or an integer code. An unknown name, an unknown code and a value of another type
// all leave `key` empty and end in the same error; 32.0 is refused too, since JSON numbers with a
// fraction part are not integers here.
KeyCode readKey(const json& value, const std::string& path) {
    std::optional<KeyCode> key;
    if (value.is_string()) key = keyFromName(value.get<std::string>());
    // Checked as a 64-bit value first, so a code past int's range is refused, not wrapped.
    if (value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
        value.get<std::int64_t>() <= INT32_MAX)
        key = keyFromValue(static_cast<int>(value.get<std::int64_t>()));
    if (!key) fail(path, "a key name such as \"Space\" or a key code", value);
    return *key;
}

std::vector<KeyCode> readKeys(const json& value, const std::string& path) {
    // A single key may stand without brackets: "Space" reads the same as ["Space"]. Its error path
    // is then the field itself, with no index. An empty list is accepted and gives no keys.
    if (!value.is_array()) return {readKey(value, path)};
    std::vector<KeyCode> keys;
    for (std::size_t i = 0; i < value.size(); ++i)
        keys.push_back(readKey(value[i], fmt::format("{}/{}", path, i)));
    return keys;
}

ControllerAxis readControllerAxis(const json& value, const std::string& path) {
    static const std::pair<std::string_view, ControllerAxis> names[] = {
        {"None", ControllerAxis::None},
        {"LeftX", ControllerAxis::LeftX},
        {"LeftY", ControllerAxis::LeftY},
        {"RightX", ControllerAxis::RightX},
        {"RightY", ControllerAxis::RightY},
        {"TriggerLeft", ControllerAxis::TriggerLeft},
        {"TriggerRight", ControllerAxis::TriggerRight}};
    // Names must match exactly, including case. A value that is not a string skips the search and
    // falls through to the same error as an unknown name.
    if (value.is_string())
        for (const auto& [name, axis] : names)
            if (value.get<std::string>() == name) return axis;
    fail(path, "one of None, LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight", value);
}

MouseAxis readMouseAxis(const json& value, const std::string& path) {
    // Comparing a JSON value of another type with a string is simply false, so no type check is
    // needed before these tests.
    if (value == "None") return MouseAxis::None;
    if (value == "X") return MouseAxis::X;
    if (value == "Y") return MouseAxis::Y;
    if (value == "Wheel") return MouseAxis::Wheel;
    fail(path, "one of None, X, Y, Wheel", value);
}

// Screen coordinates are fractions of the screen; anything far outside is a typo.
constexpr float kScreenBound = 1e3f;

glm::vec2 readPoint(const json& value, const std::string& path) {
    // The shape is checked before the elements are indexed; the size test must come second,
    // because it is only the array test that makes it mean a number of elements.
    if (!value.is_array() || value.size() != 2) fail(path, "[x, y] with numbers", value);
    return {readNumber(value[0], path + "/0", -kScreenBound, kScreenBound, "a number from -1000 to 1000"),
            readNumber(value[1], path + "/1", -kScreenBound, kScreenBound, "a number from -1000 to 1000")};
}

// Splits [x, y, width, height] into a corner and a size: [0.85, 0.05, 0.12, 0.2] gives min (0.85,
// 0.05) and size (0.12, 0.2). The outputs are written before the size is checked, so after a throw
// they may hold the refused values and must be thrown away, as the callers here do.
void readRect(const json& value, const std::string& path, glm::vec2& min, glm::vec2& size) {
    if (!value.is_array() || value.size() != 4) fail(path, "[x, y, width, height]", value);
    float v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        // Tested here as well as in readNumber, so that a wrong type is reported against the whole
        // rectangle and only an out-of-range number against its own index.
        if (!value[i].is_number()) fail(path, "[x, y, width, height] with numbers", value);
        v[i] = readNumber(value[i], fmt::format("{}/{}", path, i), -kScreenBound, kScreenBound,
                          "a number from -1000 to 1000");
    }
    min = {v[0], v[1]};
    size = {v[2], v[3]};
    // Width and height share the coordinate range above, which lets through zero and negatives; an
    // area needs both above zero.
    if (size.x <= 0.0f || size.y <= 0.0f) fail(path, "a positive width and height", value);
}

// Starts from a fresh AxisBinding and overwrites just the fields present, so a field left out
// takes the struct's default, not the value of the built-in axis of the same name. The name is
// read before the loop, which has no branch for it.
AxisBinding readAxis(const json& object, const std::string& path) {
    checkFields(
        object, path,
        {"name", "positive", "negative", "sensitivity", "gravity", "snap", "controllerAxis", "invert",
         "deadZone", "controllerScale", "mouseAxis", "mouseSensitivity", "clamp", "responseExponent"});
    // Must come before the lookup below: indexing a const JSON object with a key it lacks is
    // undefined behaviour.
    if (!object.contains("name")) throw BindingError{path + "/name", "missing; every axis needs a name"};
    AxisBinding axis;
    axis.name = readString(object["name"], path + "/name");
    // Bound for fields with no natural upper limit; controller scale and mouse sensitivity may
    // also be negative, down to -1e6.
    constexpr float big = 1e6f;
    for (const auto& [key, value] : object.items()) {
        const std::string at = path + "/" + key;
        if (key == "positive") axis.positiveKeys = readKeys(value, at);
        if (key == "negative") axis.negativeKeys = readKeys(value, at);
        if (key == "sensitivity") axis.sensitivity = readNumber(value, at, 0.0f, big, "a number >= 0");
        if (key == "gravity") axis.gravity = readNumber(value, at, 0.0f, big, "a number >= 0");
        if (key == "snap") axis.snap = readBool(value, at);
        if (key == "controllerAxis") axis.controllerAxis = readControllerAxis(value, at);
        if (key == "invert") axis.invert = readBool(value, at);
        if (key == "deadZone") axis.deadZone = readNumber(value, at, 0.0f, 0.99f, "a number in [0, 0.99]");
        if (key == "controllerScale") axis.controllerScale = readNumber(value, at, -big, big, "a number");
        if (key == "mouseAxis") axis.mouseAxis = readMouseAxis(value, at);
        if (key == "mouseSensitivity") axis.mouseSensitivity = readNumber(value, at, -big, big, "a number");
        if (key == "clamp") axis.clamp = readBool(value, at);
        if (key == "responseExponent")
            axis.responseExponent = readNumber(value, at, 0.1f, 10.0f, "a number from 0.1 to 10");
    }
    return axis;
}

// Calls `read(item, path)` for each element in file order. An absent key returns without a call,
// leaving whatever the caller already had; a present key must hold a list, so null or a single
// object is an error.
template <class Read>
void readList(const json& object, const char* key, const std::string& path, Read read) {
    if (!object.contains(key)) return;
    const json& list = object[key];
    const std::string at = path + "/" + key;
    if (!list.is_array()) fail(at, "a list", list);
    for (std::size_t i = 0; i < list.size(); ++i)
        read(list[i], fmt::format("{}/{}", at, i));
}

// Builds a new layout without looking at the default one. Axis names are only read as strings
// here; whether such axes exist is checked once all axes are merged.
TouchLayout readTouchLayout(const json& object, const std::string& path) {
    checkFields(object, path, {"sticks", "buttons", "pads"});
    TouchLayout layout;
    readList(object, "sticks", path, [&](const json& item, const std::string& at) {
        checkFields(item, at, {"center", "radius", "horizontal", "vertical", "floating", "zone"});
        TouchStick stick;
        // Each optional field is guarded by contains(), so one left out keeps the default of its
        // struct.
        if (item.contains("floating")) stick.floating = readBool(item["floating"], at + "/floating");
        if (item.contains("zone")) readRect(item["zone"], at + "/zone", stick.zoneMin, stick.zoneSize);
        if (item.contains("center")) stick.center = readPoint(item["center"], at + "/center");
        // The lower bound is a small positive number so that a radius of 0 is refused.
        if (item.contains("radius"))
            stick.radius = readNumber(item["radius"], at + "/radius", 1e-4f, 1.0f, "a number in (0, 1]");
        if (item.contains("horizontal"))
            stick.horizontalAxis = readString(item["horizontal"], at + "/horizontal");
        if (item.contains("vertical")) stick.verticalAxis = readString(item["vertical"], at + "/vertical");
        layout.sticks.push_back(stick);
    });
    readList(object, "buttons", path, [&](const json& item, const std::string& at) {
        checkFields(item, at, {"rect", "key"});
        TouchButton button;
        // A button's rectangle may be left out, but its key may not: without one there is nothing
        // for the button to hold.
        if (!item.contains("key")) throw BindingError{at + "/key", "missing; every button needs a key"};
        if (item.contains("rect")) readRect(item["rect"], at + "/rect", button.min, button.size);
        button.key = readKey(item["key"], at + "/key");
        layout.buttons.push_back(button);
    });
    readList(object, "pads", path, [&](const json& item, const std::string& at) {
        checkFields(item, at, {"rect", "horizontal", "vertical", "sensitivity"});
        TouchPad pad;
        if (item.contains("rect")) readRect(item["rect"], at + "/rect", pad.min, pad.size);
        if (item.contains("horizontal"))
            pad.horizontalAxis = readString(item["horizontal"], at + "/horizontal");
        if (item.contains("vertical")) pad.verticalAxis = readString(item["vertical"], at + "/vertical");
        if (item.contains("sensitivity"))
            pad.sensitivity = readNumber(item["sensitivity"], at + "/sensitivity", -1e6f, 1e6f, "a number");
        layout.pads.push_back(pad);
    });
    return layout;
}

// Both fields are required. "from" may be one key or a list, as in readKeys.
KeyAlias readKeyAlias(const json& item, const std::string& at) {
    checkFields(item, at, {"key", "from"});
    if (!item.contains("key")) throw BindingError{at + "/key", "missing; every alias needs a key"};
    if (!item.contains("from"))
        throw BindingError{at + "/from", "missing; every alias needs its source keys"};
    KeyAlias alias;
    alias.key = readKey(item["key"], at + "/key");
    alias.sources = readKeys(item["from"], at + "/from");
    // Compares key codes after reading, so a key given by name and again by its number is still
    // recognised as the same key.
    for (std::size_t i = 0; i < alias.sources.size(); ++i)
        if (alias.sources[i] == alias.key)
            throw BindingError{fmt::format("{}/from/{}", at, i), "a key cannot stand for itself"};
    return alias;
}

// Replaces the whole axis in its old place, so the order of the list is kept and a name stays
// unique. If the file lists a name twice, the later entry wins.
void mergeAxis(std::vector<AxisBinding>& axes, AxisBinding axis) {
    for (AxisBinding& existing : axes)
        if (existing.name == axis.name) {
            existing = std::move(axis);
            return;
        }
    axes.push_back(std::move(axis));
}

// Touch controls may only feed axes that exist, so a typo cannot silently do nothing.
void checkTouchAxes(const InputBindings& bindings) {
    auto check = [&](const std::string& name, const std::string& path) {
        if (!bindings.findAxis(name))
            throw BindingError{path, fmt::format("names no axis, got \"{}\"", name)};
    };
    for (std::size_t i = 0; i < bindings.touch.sticks.size(); ++i) {
        check(bindings.touch.sticks[i].horizontalAxis, fmt::format("/touchControls/sticks/{}/horizontal", i));
        check(bindings.touch.sticks[i].verticalAxis, fmt::format("/touchControls/sticks/{}/vertical", i));
    }
    for (std::size_t i = 0; i < bindings.touch.pads.size(); ++i) {
        check(bindings.touch.pads[i].horizontalAxis, fmt::format("/touchControls/pads/{}/horizontal", i));
        check(bindings.touch.pads[i].verticalAxis, fmt::format("/touchControls/pads/{}/vertical", i));
    }
}

AxisBinding keyAxis(std::string name, std::vector<KeyCode> positive, std::vector<KeyCode> negative,
                    ControllerAxis stick, bool invert) {
    AxisBinding axis;
    axis.name = std::move(name);
    axis.positiveKeys = std::move(positive);
    axis.negativeKeys = std::move(negative);
    axis.controllerAxis = stick;
    axis.invert = invert;
    return axis;
}

AxisBinding deltaAxis(std::string name, MouseAxis mouse, ControllerAxis stick, bool invert) {
    AxisBinding axis;
    axis.name = std::move(name);
    axis.mouseAxis = mouse;
    axis.controllerAxis = stick;
    axis.invert = invert;
    // A delta is an amount moved, not a deflection: 20 pixels at the default sensitivity of 0.1
    // make 2, which a clamp would cut to 1 and so slow down fast movement.
    axis.clamp = false;
    return axis;
}

AxisBinding lookStickAxis(std::string name, ControllerAxis stick, bool invert) {
    AxisBinding axis;
    axis.name = std::move(name);
    axis.controllerAxis = stick;
    axis.invert = invert;
    // With a power of 2, a deflection of 0.5 after the dead zone gives 0.25, while 1 stays 1.
    axis.responseExponent = 2.0f;  // fine aim near the centre, full speed at the rim
    return axis;
}

}  // namespace

// Every axis named by the touch controls below has to be among the axes added here. Otherwise
// checkTouchAxes would reject each settings file that does not bring its own touch layout.
InputBindings InputBindings::defaults() {
    using K = KeyCode;
    InputBindings b;
    // SDL's controller y axes grow downwards; ours grow upwards.
    b.axes.push_back(
        keyAxis("Horizontal", {K::D, K::RightArrow}, {K::A, K::LeftArrow}, ControllerAxis::LeftX, false));
    b.axes.push_back(
        keyAxis("Vertical", {K::W, K::UpArrow}, {K::S, K::DownArrow}, ControllerAxis::LeftY, true));
    // Movement this frame (mouse, drag pad) and a stick's deflection are different quantities:
    // the look code turns the first by the distance moved and the second by a rate times the
    // frame time, so the right stick has axes of its own.
    b.axes.push_back(deltaAxis("Mouse X", MouseAxis::X, ControllerAxis::None, false));
    b.axes.push_back(deltaAxis("Mouse Y", MouseAxis::Y, ControllerAxis::None, true));
    b.axes.push_back(lookStickAxis("Look X", ControllerAxis::RightX, false));
    b.axes.push_back(lookStickAxis("Look Y", ControllerAxis::RightY, true));
    AxisBinding wheel = deltaAxis("Mouse ScrollWheel", MouseAxis::Wheel, ControllerAxis::None, false);
    wheel.controllerScale = 1.0f;
    wheel.responseExponent = 1.0f;
    // Held keys zoom steadily where a wheel is missing (touch buttons, the controller's d-pad).
    wheel.positiveKeys = {K::Equals, K::GamepadDpadUp};
    wheel.negativeKeys = {K::Minus, K::GamepadDpadDown};
    b.axes.push_back(wheel);

    // Each entry is the key that game code reads, then the controller buttons that also hold it.
    b.keyAliases = {{K::Space, {K::GamepadA}},
                    {K::LeftShift, {K::GamepadB}},
                    {K::Escape, {K::GamepadStart}},
                    {K::Tab, {K::GamepadRightShoulder}},
                    {K::Q, {K::GamepadLeftShoulder}},
                    {K::T, {K::GamepadY}},
                    {K::RightBracket, {K::GamepadDpadRight}},
                    {K::LeftBracket, {K::GamepadDpadLeft}}};

    // The move stick appears where the left thumb lands; the rest of the right half aims.
    TouchStick move{{0.15f, 0.28f}, 0.16f, "Horizontal", "Vertical"};
    move.floating = true;
    // The zone ends at x = 0.45 and the leftmost buttons begin at x = 0.5, so a thumb landing for
    // the stick cannot hit a button. Keep that gap when changing either.
    move.zoneMin = {0.0f, 0.0f};
    move.zoneSize = {0.45f, 0.8f};
    b.touch.sticks.push_back(move);
    // The rectangles come from the shared constants so that what the HUD draws and what reacts to
    // a touch stay the same.
    b.touch.buttons.push_back(TouchButton{kTouchJump.min, kTouchJump.size, K::Space});
    b.touch.buttons.push_back(TouchButton{kTouchFire0.min, kTouchFire0.size, K::Mouse0});
    b.touch.buttons.push_back(TouchButton{kTouchFire1.min, kTouchFire1.size, K::Mouse1});
    b.touch.buttons.push_back(TouchButton{kTouchTarget.min, kTouchTarget.size, K::Tab});
    b.touch.buttons.push_back(TouchButton{kTouchRun.min, kTouchRun.size, K::LeftShift});
    b.touch.buttons.push_back(TouchButton{kTouchAutoAim.min, kTouchAutoAim.size, K::T});
    b.touch.buttons.push_back(TouchButton{kTouchView.min, kTouchView.size, K::RightBracket});
    b.touch.buttons.push_back(TouchButton{kTouchZoomIn.min, kTouchZoomIn.size, K::Equals});
    b.touch.buttons.push_back(TouchButton{kTouchZoomOut.min, kTouchZoomOut.size, K::Minus});
    // Covers x from 0.5 to 1 and y from 0 to 0.85, an area that also contains the buttons above.
    b.touch.pads.push_back(TouchPad{{0.5f, 0.0f}, {0.5f, 0.85f}, "Mouse X", "Mouse Y", 0.1f});
    return b;
}

// Exact, case-sensitive match in list order. The pointer leads into `axes`, so adding or removing
// axes can leave it dangling.
const AxisBinding* InputBindings::findAxis(std::string_view name) const {
    for (const AxisBinding& axis : axes)
        if (axis.name == name) return &axis;
    return nullptr;
}

BindingsResult parseInputBindings(std::string_view text, std::string_view sourceName) {
    // A first pass that follows the JSON path, so a syntax error or a number no double holds
    // (1e999) is reported where it is.
    JsonPathChecker checker;
    // The result is not needed: the checker's callbacks stop the pass only on a parse error, and
    // that always fills `error`.
    json::sax_parse(text, &checker);
    if (!checker.error.empty())
        return {InputBindings::defaults(), fmt::format("{}{}", sourceName, checker.error)};
    json root;
    try {
        // Parses the same text again, this time building the document; the catch turns a failure
        // in this pass into an error result as well.
        root = json::parse(text);
    } catch (const json::exception& e) {
        return {InputBindings::defaults(), fmt::format("{}: not valid JSON ({})", sourceName, e.what())};
    }
    try {
        // The empty path stands for the document root, so that child paths come out as "/axes" and
        // not "//axes"; the handler below prints it as "/".
        checkFields(root, "", {"axes", "keyAliases", "touchControls"});
        InputBindings bindings = InputBindings::defaults();
        readList(root, "axes", "", [&](const json& item, const std::string& at) {
            mergeAxis(bindings.axes, readAxis(item, at));
        });
        if (root.contains("keyAliases")) {
            // Cleared only when the field is present, so an empty list removes all default aliases
            // while leaving the field out keeps them.
            bindings.keyAliases.clear();
            readList(root, "keyAliases", "", [&](const json& item, const std::string& at) {
                bindings.keyAliases.push_back(readKeyAlias(item, at));
            });
        }
        if (root.contains("touchControls"))
            bindings.touch = readTouchLayout(root["touchControls"], "/touchControls");
        checkTouchAxes(bindings);
        return {std::move(bindings), {}};
    } catch (const BindingError& e) {
        // Returns fresh defaults, not the partly changed copy, so a mistake in the last entry also
        // undoes the good ones before it.
        return {InputBindings::defaults(),
                fmt::format("{} {}: {}", sourceName, e.path.empty() ? "/" : e.path, e.message)};
    } catch (const json::exception& e) {
        return {InputBindings::defaults(), fmt::format("{}: {}", sourceName, e.what())};
    }
}

BindingsResult loadInputBindings(const std::filesystem::path& path) {
    std::error_code ec;
    // Returns before anything is opened or logged, so a player without a settings file sees no
    // error.
    if (!std::filesystem::exists(path, ec)) return {InputBindings::defaults(), {}};
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // `in` is false when the file could not be opened. An empty file does open, so its empty text
    // goes to the parser and is reported as invalid JSON.
    BindingsResult result =
        in ? parseInputBindings(text.str(), path.string())
           : BindingsResult{InputBindings::defaults(), fmt::format("{}: cannot read", path.string())};
    if (!result.ok()) log::error("input: {}; using the default bindings", result.error);
    return result;
}

}  // namespace engine::input
