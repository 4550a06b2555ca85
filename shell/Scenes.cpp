/*
 * Looks names up by enumerator value, so the array must keep the enum's order; a value outside it
 * gives an empty string.
 */
#include "shell/Scenes.h"

#include <array>

const std::string& sceneName(Scenes scene) {
    static const std::array<std::string, 5> names = {"ZN_Splash", "ZN_MainMenu", "ZN_PlayerSelection",
                                                     "ZN_LevelSelection", "ZN_Gameplay"};
    const auto i = static_cast<std::size_t>(scene);
    static const std::string none;
    return i < names.size() ? names[i] : none;
}
