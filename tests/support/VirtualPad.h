#pragma once
// The description of SDL's virtual game controller the tests plug in: every standard axis and
// button, under a name of the test's choosing (callbacks such as Rumble may be added to it).

#include <SDL2/SDL.h>

namespace tests {

inline SDL_VirtualJoystickDesc virtualPadDescription(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    return desc;
}

}  // namespace tests
