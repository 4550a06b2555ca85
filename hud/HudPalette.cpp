/*
 * Picks HUD colours from one of two fixed palettes according to a stored setting and hands them to
 * graphics and team-coloured elements. Each lookup reads the setting again, but a colour already
 * copied into an element stays until it is written again: a HudColour rewrites its graphic on its
 * next enable, a HudPaletteApplier writes when created or when Apply is called. The luminance and
 * contrast functions stand apart from this and work on plain sRGB values.
 */
#include "hud/HudPalette.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/Team.h"
#include "engine/content/Schema.h"
#include "engine/core/Context.h"
#include "engine/core/Node.h"
#include "engine/store/Store.h"
#include "engine/ui/Graphic.h"
#include "hud/HUDHologram.h"
#include "hud/HUDRadar.h"
#include "hud/HUDTargetBoxes.h"

namespace Halden::Skirmish::Radar {
namespace {

// Splits 0xRRGGBB into opaque sRGB channels without linearising them: 0xF2A531 gives 242, 165 and
// 49, so about (0.949, 0.647, 0.192, 1).
constexpr glm::vec4 rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1.0f};
}

// In HudRole order: Text, Warning, Success, Coin, Gem, Friendly, Enemy, Neutral.
constexpr HudPalette kStandard{{rgb(0xFFFFFF), rgb(0xFF5A4E), rgb(0x3DDC84), rgb(0xF2A531), rgb(0x7FD3FF),
                                rgb(0x4FA3FF), rgb(0xFF5A4E), rgb(0xC8CDD2)}};
// Blue against orange for the teams and yellow for warnings: hues that stay apart in every
// common kind of colour blindness, with brightness differences on top.
constexpr HudPalette kColourBlind{{rgb(0xFFFFFF), rgb(0xF0E442), rgb(0x2FC4A0), rgb(0xE69F00), rgb(0x56B4E9),
                                   rgb(0x56B4E9), rgb(0xE69F00), rgb(0xC8CDD2)}};

}  // namespace

const HudPalette& HudPalette::Standard() {
    return kStandard;
}

const HudPalette& HudPalette::ColourBlind() {
    return kColourBlind;
}

// With no ambient store, or with a stored value other than 1, the result is the standard palette.
const HudPalette& HudPalette::Current() {
    const engine::Store* store = engine::Context::ambient<engine::Store>();
    return Of(store && store->getInt(kColourBlindPaletteKey, 0) == 1);
}

glm::vec4 hudColour(HudRole role) {
    return HudPalette::Current()[role];
}

float relativeLuminance(const glm::vec3& srgb) {
    // Undoes the sRGB encoding, since the weights below hold for linear light; they add up to 1,
    // so white comes out as 1.
    const auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(srgb.r) + 0.7152f * linear(srgb.g) + 0.0722f * linear(srgb.b);
}

float contrastRatio(const glm::vec3& a, const glm::vec3& b) {
    const float la = relativeLuminance(a), lb = relativeLuminance(b);
    // Putting the lighter colour on top makes the argument order irrelevant, and the 0.05 keeps
    // black from dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

void HudColour::onEnable() {
    if (auto* graphic = node()->getComponent<engine::ui::Graphic>()) graphic->color = hudColour(role);
}

void HudColour::describe(engine::Schema<HudColour>& s) {
    s.field("role", &HudColour::role);
}

void HudPaletteApplier::onCreate() {
    Apply(HudPalette::Current());
}

void HudPaletteApplier::Apply(const HudPalette& palette) {
    std::vector<TeamColor> colors;
    // An unset team gets no entry, so the list never holds a null team.
    if (friendlyTeam) colors.push_back({friendlyTeam, palette[HudRole::Friendly]});
    if (hostileTeam) colors.push_back({hostileTeam, palette[HudRole::Enemy]});
    if (neutralTeam) colors.push_back({neutralTeam, palette[HudRole::Neutral]});
    std::vector<HUDTargetBoxes*> boxes;
    node()->getComponentsInChildren(boxes, true);
    for (auto* b : boxes) {
        // Assigning replaces the whole list, so applying a second palette leaves no team colours
        // of the first behind.
        b->teamColors = colors;
        b->defaultColor = palette[HudRole::Neutral];
    }
    std::vector<HUDRadar*> radars;
    node()->getComponentsInChildren(radars, true);
    for (auto* r : radars) {
        r->teamColors = colors;
        r->defaultWidgetColor = palette[HudRole::Neutral];
    }
    std::vector<TargetHologramController*> holograms;
    node()->getComponentsInChildren(holograms, true);
    for (auto* h : holograms) {
        h->teamColors = colors;
        h->defaultColor = palette[HudRole::Neutral];
    }
}

void HudPaletteApplier::describe(engine::Schema<HudPaletteApplier>& s) {
    s.field("friendlyTeam", &HudPaletteApplier::friendlyTeam)
        .field("hostileTeam", &HudPaletteApplier::hostileTeam)
        .field("neutralTeam", &HudPaletteApplier::neutralTeam);
}

}  // namespace Halden::Skirmish::Radar
