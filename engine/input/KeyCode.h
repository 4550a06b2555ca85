#pragma once
// One set of codes for keyboard keys, mouse buttons and game-controller buttons.
//
// The numeric values follow the classic SDL 1.2 key symbols (printable keys are their lower-case
// ASCII codes), so content and settings can store a key as a plain integer: 32 is Space,
// 93 the right bracket, 276 the left arrow, 304 left shift, 323 the first mouse button.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::input {

enum class KeyCode : std::uint16_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Clear = 12,
    Return = 13,
    Pause = 19,
    Escape = 27,
    Space = 32,
    Exclaim = 33,
    DoubleQuote = 34,
    Hash = 35,
    Dollar = 36,
    Percent = 37,
    Ampersand = 38,
    Quote = 39,
    LeftParen = 40,
    RightParen = 41,
    Asterisk = 42,
    Plus = 43,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Colon = 58,
    Semicolon = 59,
    Less = 60,
    Equals = 61,
    Greater = 62,
    Question = 63,
    At = 64,
    LeftBracket = 91,
    Backslash = 92,
    RightBracket = 93,
    Caret = 94,
    Underscore = 95,
    BackQuote = 96,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    LeftCurlyBracket = 123,
    Pipe = 124,
    RightCurlyBracket = 125,
    Tilde = 126,
    Delete = 127,
    Keypad0 = 256,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod = 266,
    KeypadDivide = 267,
    KeypadMultiply = 268,
    KeypadMinus = 269,
    KeypadPlus = 270,
    KeypadEnter = 271,
    KeypadEquals = 272,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    Insert = 277,
    Home = 278,
    End = 279,
    PageUp = 280,
    PageDown = 281,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    F13,
    F14,
    F15,
    Numlock = 300,
    CapsLock = 301,
    ScrollLock = 302,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    RightMeta = 309,
    LeftMeta = 310,
    LeftWindows = 311,
    RightWindows = 312,
    AltGr = 313,
    Help = 315,
    Print = 316,
    SysReq = 317,
    Break = 318,
    Menu = 319,
    /// Mouse0 is the primary (left) button, Mouse1 the secondary (right), Mouse2 the middle.
    Mouse0 = 323,
    Mouse1,
    Mouse2,
    Mouse3,
    Mouse4,
    Mouse5,
    Mouse6,
    JoystickButton0 = 330,
    JoystickButton1,
    JoystickButton2,
    JoystickButton3,
    JoystickButton4,
    JoystickButton5,
    JoystickButton6,
    JoystickButton7,
    JoystickButton8,
    JoystickButton9,
    JoystickButton10,
    JoystickButton11,
    JoystickButton12,
    JoystickButton13,
    JoystickButton14,
    JoystickButton15,
    JoystickButton16,
    JoystickButton17,
    JoystickButton18,
    JoystickButton19,

    // Game-controller buttons by their role (aliases of the joystick buttons above, laid out like
    // the common twin-stick pad: face buttons first, then shoulders, back, start, stick clicks).
    GamepadA = JoystickButton0,
    GamepadB = JoystickButton1,
    GamepadX = JoystickButton2,
    GamepadY = JoystickButton3,
    GamepadLeftShoulder = JoystickButton4,
    GamepadRightShoulder = JoystickButton5,
    GamepadBack = JoystickButton6,
    GamepadStart = JoystickButton7,
    GamepadLeftStick = JoystickButton8,
    GamepadRightStick = JoystickButton9,
    GamepadGuide = JoystickButton10,
    GamepadDpadUp = JoystickButton11,
    GamepadDpadDown = JoystickButton12,
    GamepadDpadLeft = JoystickButton13,
    GamepadDpadRight = JoystickButton14,
    /// The analogue triggers count as held beyond half travel.
    GamepadLeftTrigger = JoystickButton15,
    GamepadRightTrigger = JoystickButton16,
    GamepadMisc = JoystickButton17,
};

/// One past the largest code; key tables are indexed by code.
inline constexpr std::size_t kKeyCodeCount = 350;

inline constexpr std::size_t keyIndex(KeyCode key) {
    return static_cast<std::size_t>(key);
}
/// True for values that fit key tables; any integer can be cast to KeyCode, so check before indexing.
inline constexpr bool inKeyRange(KeyCode key) {
    return keyIndex(key) < kKeyCodeCount;
}

/// The canonical name ("Space", "A", "Alpha1", "LeftShift", "Mouse0", "JoystickButton3"), or an
/// empty view for a value that is not a code.
std::string_view keyName(KeyCode key);

/// Parses a canonical name, or a Gamepad* alias ("GamepadA", "GamepadStart", ...). Exact, case
/// sensitive; "None" gives KeyCode::None. Unknown names give nullopt.
std::optional<KeyCode> keyFromName(std::string_view name);

/// The code with this integer value, or nullopt when no key has it.
std::optional<KeyCode> keyFromValue(int value);

/// Mouse button by index: 0 primary, 1 secondary, 2 middle, up to 6; KeyCode::None outside 0..6.
inline KeyCode mouseButton(int index) {
    if (index < 0 || index > 6) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + index);
}

}  // namespace engine::input
