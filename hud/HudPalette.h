#pragma once
// The HUD's colours, in one place: team markings and HUD states in a standard and a
// colour-blind-safe set, chosen by the stored colour-blind setting. Every colour keeps a contrast
// of at least 4.5:1 against the HUD's dark backplates (kHudBackplate), so texts stay readable over
// any part of the city; the colour-blind set keeps friend and foe apart by blue against orange
// (never red against green) and by lightness.
//
// Code asks for a role's colour (hudColour(HudRole::Warning)); content marks a text or an image
// with a HudColour component, which sets the graphic's colour from its role when it is enabled:
//   {"type": "HudColour", "role": "Coin"}
// and a HudPaletteApplier puts the team colours into the boxes, radar and hologram below it.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "hud/ColourBlindSetting.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class Team;
}

namespace Halden::Skirmish::Radar {

enum class HudRole {
    Text,      ///< plain HUD text
    Warning,   ///< a countdown running out, low health
    Success,   ///< objectives done, health restored
    Coin,      ///< the coin counter
    Gem,       ///< the gem counter
    Friendly,  ///< the player's team
    Enemy,     ///< opposing teams
    Neutral,   ///< neither
};
inline constexpr int kHudRoleCount = 8;

/// The opaque dark of the HUD's backplates (sRGB).
inline constexpr glm::vec4 kHudBackplate{0.043f, 0.067f, 0.094f, 0.92f};

struct HudPalette {
    std::array<glm::vec4, kHudRoleCount> colours;

    const glm::vec4& operator[](HudRole role) const { return colours[static_cast<std::size_t>(role)]; }

    static const HudPalette& Standard();
    /// Kept apart under red-green and blue-yellow colour blindness.
    static const HudPalette& ColourBlind();
    static const HudPalette& Of(bool colourBlind) { return colourBlind ? ColourBlind() : Standard(); }
    /// The palette the stored setting asks for.
    static const HudPalette& Current();
};

/// One role's colour in the palette the stored setting chooses.
glm::vec4 hudColour(HudRole role);

/// The relative luminance of an sRGB colour (0 black to 1 white), as contrast ratios use it.
float relativeLuminance(const glm::vec3& srgb);
/// The contrast ratio of two sRGB colours, from 1:1 (the same) to 21:1 (black on white).
float contrastRatio(const glm::vec3& a, const glm::vec3& b);

/// Colours the text or image on its node from a palette role when enabled.
class HudColour : public engine::Component {
public:
    HudRole role = HudRole::Text;

    void onEnable() override;

    static void describe(engine::Schema<HudColour>& s);
};

/// Puts the current palette's team colours into every HUD element below it when created: the
/// boxes, the radar and the hologram, for the three teams it names.
class HudPaletteApplier : public engine::Component {
public:
    Skirmish::Team* friendlyTeam = nullptr;
    Skirmish::Team* hostileTeam = nullptr;
    Skirmish::Team* neutralTeam = nullptr;

    void onCreate() override;
    void Apply(const HudPalette& palette);
    static void describe(engine::Schema<HudPaletteApplier>& s);
};

}  // namespace Halden::Skirmish::Radar
