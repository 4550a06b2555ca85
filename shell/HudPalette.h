#pragma once
// The colours of team markings and HUD states, in a standard and a colour-blind-safe set, chosen
// by the stored colour-blind setting. Every colour keeps a contrast of at least 4.5:1 against the
// HUD's dark backplates (kHudBackplate), so texts stay readable over any part of the city.
//
// Code asks for a role's colour (hudColour(HudRole::Warning)); content marks a text or an image
// with a HudColour component, which sets the graphic's colour from its role when it is enabled:
//   {"type": "HudColour", "role": "Coin"}

#include <array>

#include <glm/glm.hpp>

#include "engine/content/Schema.h"
#include "engine/core/Component.h"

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
};

/// The standard palette, or the one kept apart under red-green and blue-yellow colour blindness.
const HudPalette& hudPalette(bool colourBlind);
/// The palette the stored setting chooses.
const HudPalette& activeHudPalette();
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
