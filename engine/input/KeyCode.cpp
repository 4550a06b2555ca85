/*
 * Translates key codes to names and back, and checks raw integers before they become key codes,
 * all driven by one constant table. Name lookups scan that table directly, while lookups by code
 * go through an array indexed by code, which is built from the table on first use. The integer
 * check uses the same array, so a code counts as known only if the table names it. A code added to
 * the enum therefore needs a row here too, or it has no name and its integer value is refused.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <utility>

namespace engine::input {
namespace {

using K = KeyCode;

// One row pairs a code with one accepted spelling. A code may appear in several rows, and their
// order then decides which spelling is canonical.
struct Entry {
    KeyCode key;
    // Views a string literal, so it stays valid for the whole run and can be handed to callers
    // without copying.
    std::string_view name;
};

// Canonical names; the first entry for a code is the one keyName() returns.
constexpr Entry kNames[] = {
    {K::None, "None"},
    {K::Backspace, "Backspace"},
    {K::Tab, "Tab"},
    {K::Clear, "Clear"},
    {K::Return, "Return"},
    {K::Pause, "Pause"},
    {K::Escape, "Escape"},
    {K::Space, "Space"},
    {K::Exclaim, "Exclaim"},
    {K::DoubleQuote, "DoubleQuote"},
    {K::Hash, "Hash"},
    {K::Dollar, "Dollar"},
    {K::Percent, "Percent"},
    {K::Ampersand, "Ampersand"},
    {K::Quote, "Quote"},
    {K::LeftParen, "LeftParen"},
    {K::RightParen, "RightParen"},
    {K::Asterisk, "Asterisk"},
    {K::Plus, "Plus"},
    {K::Comma, "Comma"},
    {K::Minus, "Minus"},
    {K::Period, "Period"},
    {K::Slash, "Slash"},
    {K::Alpha0, "Alpha0"},
    {K::Alpha1, "Alpha1"},
    {K::Alpha2, "Alpha2"},
    {K::Alpha3, "Alpha3"},
    {K::Alpha4, "Alpha4"},
    {K::Alpha5, "Alpha5"},
    {K::Alpha6, "Alpha6"},
    {K::Alpha7, "Alpha7"},
    {K::Alpha8, "Alpha8"},
    {K::Alpha9, "Alpha9"},
    {K::Colon, "Colon"},
    {K::Semicolon, "Semicolon"},
    {K::Less, "Less"},
    {K::Equals, "Equals"},
    {K::Greater, "Greater"},
    {K::Question, "Question"},
    {K::At, "At"},
    {K::LeftBracket, "LeftBracket"},
    {K::Backslash, "Backslash"},
    {K::RightBracket, "RightBracket"},
    {K::Caret, "Caret"},
    {K::Underscore, "Underscore"},
    {K::BackQuote, "BackQuote"},
    {K::A, "A"},
    {K::B, "B"},
    {K::C, "C"},
    {K::D, "D"},
    {K::E, "E"},
    {K::F, "F"},
    {K::G, "G"},
    {K::H, "H"},
    {K::I, "I"},
    {K::J, "J"},
    {K::K, "K"},
    {K::L, "L"},
    {K::M, "M"},
    {K::N, "N"},
    {K::O, "O"},
    {K::P, "P"},
    {K::Q, "Q"},
    {K::R, "R"},
    {K::S, "S"},
    {K::T, "T"},
    {K::U, "U"},
    {K::V, "V"},
    {K::W, "W"},
    {K::X, "X"},
    {K::Y, "Y"},
    {K::Z, "Z"},
    {K::LeftCurlyBracket, "LeftCurlyBracket"},
    {K::Pipe, "Pipe"},
    {K::RightCurlyBracket, "RightCurlyBracket"},
    {K::Tilde, "Tilde"},
    {K::Delete, "Delete"},
    {K::Keypad0, "Keypad0"},
    {K::Keypad1, "Keypad1"},
    {K::Keypad2, "Keypad2"},
    {K::Keypad3, "Keypad3"},
    {K::Keypad4, "Keypad4"},
    {K::Keypad5, "Keypad5"},
    {K::Keypad6, "Keypad6"},
    {K::Keypad7, "Keypad7"},
    {K::Keypad8, "Keypad8"},
    {K::Keypad9, "Keypad9"},
    {K::KeypadPeriod, "KeypadPeriod"},
    {K::KeypadDivide, "KeypadDivide"},
    {K::KeypadMultiply, "KeypadMultiply"},
    {K::KeypadMinus, "KeypadMinus"},
    {K::KeypadPlus, "KeypadPlus"},
    {K::KeypadEnter, "KeypadEnter"},
    {K::KeypadEquals, "KeypadEquals"},
    {K::UpArrow, "UpArrow"},
    {K::DownArrow, "DownArrow"},
    {K::RightArrow, "RightArrow"},
    {K::LeftArrow, "LeftArrow"},
    {K::Insert, "Insert"},
    {K::Home, "Home"},
    {K::End, "End"},
    {K::PageUp, "PageUp"},
    {K::PageDown, "PageDown"},
    {K::F1, "F1"},
    {K::F2, "F2"},
    {K::F3, "F3"},
    {K::F4, "F4"},
    {K::F5, "F5"},
    {K::F6, "F6"},
    {K::F7, "F7"},
    {K::F8, "F8"},
    {K::F9, "F9"},
    {K::F10, "F10"},
    {K::F11, "F11"},
    {K::F12, "F12"},
    {K::F13, "F13"},
    {K::F14, "F14"},
    {K::F15, "F15"},
    {K::Numlock, "Numlock"},
    {K::CapsLock, "CapsLock"},
    {K::ScrollLock, "ScrollLock"},
    {K::RightShift, "RightShift"},
    {K::LeftShift, "LeftShift"},
    {K::RightControl, "RightControl"},
    {K::LeftControl, "LeftControl"},
    {K::RightAlt, "RightAlt"},
    {K::LeftAlt, "LeftAlt"},
    {K::RightMeta, "RightMeta"},
    {K::LeftMeta, "LeftMeta"},
    {K::LeftWindows, "LeftWindows"},
    {K::RightWindows, "RightWindows"},
    {K::AltGr, "AltGr"},
    {K::Help, "Help"},
    {K::Print, "Print"},
    {K::SysReq, "SysReq"},
    {K::Break, "Break"},
    {K::Menu, "Menu"},
    {K::Mouse0, "Mouse0"},
    {K::Mouse1, "Mouse1"},
    {K::Mouse2, "Mouse2"},
    {K::Mouse3, "Mouse3"},
    {K::Mouse4, "Mouse4"},
    {K::Mouse5, "Mouse5"},
    {K::Mouse6, "Mouse6"},
    {K::JoystickButton0, "JoystickButton0"},
    {K::JoystickButton1, "JoystickButton1"},
    {K::JoystickButton2, "JoystickButton2"},
    {K::JoystickButton3, "JoystickButton3"},
    {K::JoystickButton4, "JoystickButton4"},
    {K::JoystickButton5, "JoystickButton5"},
    {K::JoystickButton6, "JoystickButton6"},
    {K::JoystickButton7, "JoystickButton7"},
    {K::JoystickButton8, "JoystickButton8"},
    {K::JoystickButton9, "JoystickButton9"},
    {K::JoystickButton10, "JoystickButton10"},
    {K::JoystickButton11, "JoystickButton11"},
    {K::JoystickButton12, "JoystickButton12"},
    {K::JoystickButton13, "JoystickButton13"},
    {K::JoystickButton14, "JoystickButton14"},
    {K::JoystickButton15, "JoystickButton15"},
    {K::JoystickButton16, "JoystickButton16"},
    {K::JoystickButton17, "JoystickButton17"},
    {K::JoystickButton18, "JoystickButton18"},
    {K::JoystickButton19, "JoystickButton19"},
    // Aliases accepted by keyFromName only.
    {K::GamepadA, "GamepadA"},
    {K::GamepadB, "GamepadB"},
    {K::GamepadX, "GamepadX"},
    {K::GamepadY, "GamepadY"},
    {K::GamepadLeftShoulder, "GamepadLeftShoulder"},
    {K::GamepadRightShoulder, "GamepadRightShoulder"},
    {K::GamepadBack, "GamepadBack"},
    {K::GamepadStart, "GamepadStart"},
    {K::GamepadLeftStick, "GamepadLeftStick"},
    {K::GamepadRightStick, "GamepadRightStick"},
    {K::GamepadGuide, "GamepadGuide"},
    {K::GamepadDpadUp, "GamepadDpadUp"},
    {K::GamepadDpadDown, "GamepadDpadDown"},
    {K::GamepadDpadLeft, "GamepadDpadLeft"},
    {K::GamepadDpadRight, "GamepadDpadRight"},
    {K::GamepadLeftTrigger, "GamepadLeftTrigger"},
    {K::GamepadRightTrigger, "GamepadRightTrigger"},
    {K::GamepadMisc, "GamepadMisc"},
};

// Code -> canonical name, built once from the table.
const std::array<std::string_view, kKeyCodeCount>& namesByCode() {
    // A function-local static is initialised once, on the first call, even if several threads
    // arrive together; after that the array is only read.
    static const auto table = [] {
        // Value-initialised, so every slot starts as an empty view. Slots no row fills stay empty,
        // which is how callers recognise gaps in the numbering such as 1 or 314.
        std::array<std::string_view, kKeyCodeCount> t{};
        // Only an empty slot is written, so later rows cannot replace earlier ones: code 330 gets
        // "JoystickButton0" first, and the later "GamepadA" row, also 330, is skipped. The index
        // is not range-checked here, so every code in the table must stay below kKeyCodeCount.
        for (const Entry& e : kNames)
            if (t[keyIndex(e.key)].empty()) t[keyIndex(e.key)] = e.name;
        return t;
    }();
    return table;
}

}  // namespace

std::string_view keyName(KeyCode key) {
    // The enum's underlying type is unsigned 16-bit, so the index cannot be negative and the upper
    // bound is the only check needed.
    const std::size_t index = keyIndex(key);
    return index < kKeyCodeCount ? namesByCode()[index] : std::string_view{};
}

// Linear scan comparing whole strings, aliases included. A name does not always survive a round
// trip: "GamepadA" gives code 330, which keyName() turns into "JoystickButton0".
std::optional<KeyCode> keyFromName(std::string_view name) {
    for (const Entry& e : kNames)
        if (e.name == name) return e.key;
    return std::nullopt;
}

std::optional<KeyCode> keyFromValue(int value) {
    // The range test must come before the cast, because KeyCode holds 16 bits: 65568 would wrap to
    // 32 and pass for Space. The negative test comes first since -1 converted to size_t becomes a
    // huge number.
    if (value < 0 || static_cast<std::size_t>(value) >= kKeyCodeCount) return std::nullopt;
    const auto key = static_cast<KeyCode>(value);
    // In range is not enough, as the numbering has gaps: 65 lies between At (64) and LeftBracket
    // (91), has no name and is refused. 0 is accepted, because None has a row of its own.
    if (namesByCode()[keyIndex(key)].empty()) return std::nullopt;
    return key;
}

}  // namespace engine::input
