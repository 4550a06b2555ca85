/*
 * Turns SDL2 identifiers into engine key codes through three separate lookups that share no state:
 * keyboard symbols, mouse buttons and controller buttons. Keyboard symbols in the ASCII range
 * convert by value, and the others go through a switch, because SDL builds those from a scancode
 * with a high bit set. An identifier without a match gives KeyCode::None instead of an error, so
 * event code can pass on whatever SDL reports.
 */
#include "engine/input/SdlKeyMap.h"

#include <SDL2/SDL_mouse.h>

namespace engine::input {

// Works in two stages: symbols 0 to 127 are converted by number and return at once, so a case for
// such a key in the switch below would never be reached. Space (32), Escape (27) and Delete (127)
// take the first path, which is why they have no case here.
KeyCode keyFromSdl(SDL_Keycode sym) {
    // SDL2's printable keys and the ASCII control keys carry their ASCII value, as ours do.
    if (sym >= 0 && sym < 128) {
        // SDL names letter keys by their lowercase character, so the A key arrives as 97 whether
        // or not Shift is held.
        const auto key = keyFromValue(static_cast<int>(sym));
        // An ASCII value that has no key code of its own gives an empty result, which becomes None
        // here.
        return key ? *key : KeyCode::None;
    }
    // These symbols have bit 30 set, far above the key code range, so each needs an explicit pair.
    // Symbols for characters beyond ASCII, such as 233 for é on some layouts, also arrive here and
    // end in the default.
    switch (sym) {
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_1:
            return KeyCode::Keypad1;
        case SDLK_KP_2:
            return KeyCode::Keypad2;
        case SDLK_KP_3:
            return KeyCode::Keypad3;
        case SDLK_KP_4:
            return KeyCode::Keypad4;
        case SDLK_KP_5:
            return KeyCode::Keypad5;
        case SDLK_KP_6:
            return KeyCode::Keypad6;
        case SDLK_KP_7:
            return KeyCode::Keypad7;
        case SDLK_KP_8:
            return KeyCode::Keypad8;
        case SDLK_KP_9:
            return KeyCode::Keypad9;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        // Kept apart from the main Return key, which is ASCII 13 and has already returned above.
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_KP_EQUALS:
            return KeyCode::KeypadEquals;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F2:
            return KeyCode::F2;
        case SDLK_F3:
            return KeyCode::F3;
        case SDLK_F4:
            return KeyCode::F4;
        case SDLK_F5:
            return KeyCode::F5;
        case SDLK_F6:
            return KeyCode::F6;
        case SDLK_F7:
            return KeyCode::F7;
        case SDLK_F8:
            return KeyCode::F8;
        case SDLK_F9:
            return KeyCode::F9;
        case SDLK_F10:
            return KeyCode::F10;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_F12:
            return KeyCode::F12;
        case SDLK_F13:
            return KeyCode::F13;
        case SDLK_F14:
            return KeyCode::F14;
        case SDLK_F15:
            return KeyCode::F15;
        // SDL has one symbol for Num Lock and the Clear key that takes its place on Mac keyboards,
        // so both give Numlock.
        case SDLK_NUMLOCKCLEAR:
            return KeyCode::Numlock;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_SCROLLLOCK:
            return KeyCode::ScrollLock;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        // SDL's GUI keys are the Windows keys on a PC and the Command keys on a Mac, so Command
        // also arrives as LeftWindows or RightWindows.
        case SDLK_LGUI:
            return KeyCode::LeftWindows;
        case SDLK_RGUI:
            return KeyCode::RightWindows;
        case SDLK_MODE:
            return KeyCode::AltGr;
        case SDLK_HELP:
            return KeyCode::Help;
        case SDLK_PRINTSCREEN:
            return KeyCode::Print;
        case SDLK_SYSREQ:
            return KeyCode::SysReq;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        // SDL has two symbols for menu keys, and the context-menu key of PC keyboards is the
        // APPLICATION one. Both share one code, so a binding to Menu answers to either.
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        // Shares its code with the real Escape key, which comes through the ASCII path as 27, so
        // code that handles Escape handles both.
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // Android's back key
        default:
            return KeyCode::None;
    }
}

// The numbers can't be converted by subtracting one: SDL counts left 1, middle 2, right 3, while
// the key codes put right before middle. SDL button 3 therefore becomes Mouse1 and button 2
// becomes Mouse2.
KeyCode keyFromSdlMouseButton(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT:
            return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE:
            return KeyCode::Mouse2;
        case SDL_BUTTON_X1:
            return KeyCode::Mouse3;
        case SDL_BUTTON_X2:
            return KeyCode::Mouse4;
        // Mice with more than five buttons can report higher numbers, which end here.
        default:
            return KeyCode::None;
    }
}

// Takes a plain int like the mouse lookup, and the two ranges overlap: 1 is the left button there
// and controller button B here. The compiler can't catch a mix-up, so the caller must choose by
// event type.
KeyCode keyFromSdlControllerButton(int button) {
    switch (button) {
        // SDL names the face buttons by their place on an Xbox pad.
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::GamepadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::GamepadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::GamepadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::GamepadY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::GamepadBack;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return KeyCode::GamepadGuide;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::GamepadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return KeyCode::GamepadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return KeyCode::GamepadRightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyCode::GamepadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyCode::GamepadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::GamepadDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::GamepadDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::GamepadDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::GamepadDpadRight;
        case SDL_CONTROLLER_BUTTON_MISC1:
            return KeyCode::GamepadMisc;
        // Covers SDL_CONTROLLER_BUTTON_INVALID (-1) as well as buttons without a case here, such
        // as paddles and the touchpad click.
        default:
            return KeyCode::None;
    }
}

}  // namespace engine::input
