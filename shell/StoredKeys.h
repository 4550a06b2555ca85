#pragma once
// Every key the game stores, listed once. Keys given as a rule are built by concatenating the
// parts in decimal with no separator and no leading zeros: robot 1 with colour 12 and robot 11
// with colour 2 give the same key, and stored data relies on that exact form.

#include <string>

#include "hud/ColourBlindSetting.h"

namespace keys {

inline constexpr const char* kCoins = "coins";
inline constexpr const char* kGems = "gems";
inline constexpr const char* kLevel = "Level";
inline constexpr const char* kPlayMode = "playMode";
inline constexpr const char* kSelectedPlayer = "selectedPlayer";
inline constexpr const char* kMode = "Mode";
inline constexpr const char* kUnlockMode3 = "UnlockMode3";
inline constexpr const char* kUnlockMode4 = "UnlockMode4";
inline constexpr const char* kOnetime = "Onetime";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kQualityLevel = "QualityLevel";
inline constexpr const char* kPolicyAgreed = "PolicyAgreed";
inline constexpr const char* kSelectedVehicleIndex = "SelectedVehicleIndex";
// The player's control and accessibility settings (float, int 0/1, int 0/1), written by the
// settings dialogue and read by the gameplay input and HUD through ZN_ControlSettings.
inline constexpr const char* kLookSensitivity = "LookSensitivity";
inline constexpr const char* kInvertY = "InvertY";
inline constexpr const char* kColorBlindPalette = Halden::Skirmish::Radar::kColourBlindPaletteKey.data();

inline std::string unlockedPlayer(int robotId) {
    return "UnlockedPlayer" + std::to_string(robotId);
}
inline std::string colorPurchased(int robotId, int colour) {
    return "colorPurchased" + std::to_string(robotId) + std::to_string(colour);
}
inline std::string tyrePurchased(int robotId, int tyre) {
    return "tyrePurchased" + std::to_string(robotId) + std::to_string(tyre);
}
inline std::string spoilerPurchased(int robotId, int spoiler) {
    return "spoilerPurchased" + std::to_string(robotId) + std::to_string(spoiler);
}
inline std::string decalsPurchased(int robotId, int decal) {
    return "decalsPurchased" + std::to_string(robotId) + std::to_string(decal);
}
inline std::string playerColor(int robotId) {
    return "PlayerColor" + std::to_string(robotId) + "playerStats";
}
inline std::string playerTyres(int robotId) {
    return "PlayerTyres" + std::to_string(robotId);
}
inline std::string playerSpoilers(int robotId) {
    return "PlayerSpoilers" + std::to_string(robotId);
}
inline std::string playerDecals(int robotId) {
    return "PlayerDecals" + std::to_string(robotId);
}
inline std::string vehicleModuleLoadout(int vehicleIndex) {
    return "VehicleModuleLoadout" + std::to_string(vehicleIndex);
}

}  // namespace keys
