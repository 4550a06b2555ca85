#pragma once
// The five scenes, in the order of the game's path; a scene is loaded by its enumerator's name.

#include <string>

enum class Scenes {
    ZN_Splash = 0,
    ZN_MainMenu = 1,
    ZN_PlayerSelection = 2,
    ZN_LevelSelection = 3,
    ZN_Gameplay = 4
};

/// The registered name of a scene: "ZN_Gameplay" for Scenes::ZN_Gameplay.
const std::string& sceneName(Scenes scene);
