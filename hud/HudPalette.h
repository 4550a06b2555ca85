#pragma once
#include <glm/glm.hpp>
#include <string_view>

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

/// The HUD's team and lock colours, in one place. The colour-blind variant keeps friend and
/// foe apart by blue against orange (never red against green) and by lightness.
struct HudPalette {
    glm::vec4 friendly;
    glm::vec4 hostile;
    glm::vec4 neutral;
    glm::vec4 locked;
    glm::vec4 lead;
    glm::vec4 warning;

    static const HudPalette& Standard();
    static const HudPalette& ColourBlind();
    /// The palette the stored setting asks for.
    static const HudPalette& Current();
};

/// Puts the current palette into every HUD element below it when created: team colours of the
/// boxes, the radar and the hologram for the three teams it names, and the lock and lead markers.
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
