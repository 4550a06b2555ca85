#pragma once
// The stored setting that picks the colour-blind HUD palette (1) over the standard one (0). The
// settings dialogue writes it and every HUD reads it, so it is named once, here.

#include <string_view>

namespace Halden::Skirmish::Radar {

inline constexpr std::string_view kColourBlindPaletteKey = "ColorBlindPalette";

}  // namespace Halden::Skirmish::Radar
