#include "shell/HudPalette.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/Graphic.h"
#include "shell/ZN_ControlSettings.h"

namespace {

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

const HudPalette& hudPalette(bool colourBlind) {
    return colourBlind ? kColourBlind : kStandard;
}

const HudPalette& activeHudPalette() {
    return hudPalette(ZN_ControlSettings::colorBlindPalette());
}

glm::vec4 hudColour(HudRole role) {
    return activeHudPalette()[role];
}

float relativeLuminance(const glm::vec3& srgb) {
    const auto linear = [](float c) {
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(srgb.r) + 0.7152f * linear(srgb.g) + 0.0722f * linear(srgb.b);
}

float contrastRatio(const glm::vec3& a, const glm::vec3& b) {
    const float la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

void HudColour::onEnable() {
    if (auto* graphic = node()->getComponent<engine::ui::Graphic>()) graphic->color = hudColour(role);
}

void HudColour::describe(engine::Schema<HudColour>& s) {
    s.field("role", &HudColour::role);
}
