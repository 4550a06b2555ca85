#pragma once
// Translation of SDL2's key, mouse-button and controller-button identifiers to KeyCode.

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include "engine/input/KeyCode.h"

namespace engine::input {

/// The code for an SDL key symbol (layout-aware), or KeyCode::None for keys we do not name.
KeyCode keyFromSdl(SDL_Keycode sym);

/// SDL_BUTTON_LEFT -> Mouse0, RIGHT -> Mouse1, MIDDLE -> Mouse2, X1 -> Mouse3, X2 -> Mouse4.
KeyCode keyFromSdlMouseButton(int button);

/// The Gamepad* code for an SDL controller button, or KeyCode::None.
KeyCode keyFromSdlControllerButton(int button);

}  // namespace engine::input
