/*
 * Holds two fixed colour sets and copies the team colours of one into the HUD elements below a
 * node. Current picks the set from the stored setting, onCreate passes it to Apply, and Apply
 * builds one team list that the boxes, radars and holograms all receive. The setting is read once
 * at creation, so a later change shows only after another call to Apply.
 */
#include "hud/HudPalette.h"

#include <vector>

#include "combat/Team.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/store/Store.h"
#include "hud/HUDHologram.h"
#include "hud/HUDRadar.h"
#include "hud/HUDTargetBoxes.h"

namespace Halden::Skirmish::Radar {

const HudPalette& HudPalette::Standard() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The values are matched to the struct's fields by position; reordering the fields
    // would swap colours.
    static const HudPalette p{
        {0.20f, 0.56f, 1.00f, 1.0f},  // friendly: blue
        {0.95f, 0.22f, 0.16f, 1.0f},  // hostile: red
        {0.72f, 0.72f, 0.72f, 1.0f},  // neutral: grey
        {1.00f, 0.80f, 0.10f, 1.0f},  // locked: amber
        {1.00f, 1.00f, 1.00f, 1.0f},  // lead: white
        {1.00f, 0.55f, 0.00f, 1.0f},  // warning: orange
    };
    return p;
}

const HudPalette& HudPalette::ColourBlind() {
    static const HudPalette p{
        {0.34f, 0.71f, 0.91f, 1.0f},  // friendly: sky blue
        {0.90f, 0.62f, 0.00f, 1.0f},  // hostile: orange
        {0.72f, 0.72f, 0.72f, 1.0f},  // neutral: grey
        {0.94f, 0.89f, 0.26f, 1.0f},  // locked: yellow
        {1.00f, 1.00f, 1.00f, 1.0f},  // lead: white
        {0.84f, 0.37f, 0.00f, 1.0f},  // warning: vermilion
    };
    return p;
}

const HudPalette& HudPalette::Current() {
    const engine::Store* store = engine::Store::current();
    // With no store, or no stored value, the standard palette is used; any nonzero value picks the
    // other one.
    return store && store->getInt(kColourBlindPaletteKey, 0) != 0 ? ColourBlind() : Standard();
}

void HudPaletteApplier::onCreate() {
    Apply(HudPalette::Current());
}

void HudPaletteApplier::Apply(const HudPalette& palette) {
    std::vector<TeamColor> colors;
    // A team left null gets no entry.
    if (friendlyTeam) colors.push_back({friendlyTeam, palette.friendly});
    if (hostileTeam) colors.push_back({hostileTeam, palette.hostile});
    if (neutralTeam) colors.push_back({neutralTeam, palette.neutral});
    std::vector<HUDTargetBoxes*> boxes;
    node()->getComponentsInChildren(boxes, true);
    for (auto* b : boxes) {
        // Replaces the whole list, so colours set on the element earlier are lost.
        b->teamColors = colors;
        b->defaultColor = palette.neutral;
    }
    std::vector<HUDRadar*> radars;
    node()->getComponentsInChildren(radars, true);
    for (auto* r : radars) {
        r->teamColors = colors;
        r->defaultWidgetColor = palette.neutral;
    }
    std::vector<TargetHologramController*> holograms;
    node()->getComponentsInChildren(holograms, true);
    for (auto* h : holograms) {
        h->teamColors = colors;
        h->defaultColor = palette.neutral;
    }
}

void HudPaletteApplier::describe(engine::Schema<HudPaletteApplier>& s) {
    s.field("friendlyTeam", &HudPaletteApplier::friendlyTeam)
        .field("hostileTeam", &HudPaletteApplier::hostileTeam)
        .field("neutralTeam", &HudPaletteApplier::neutralTeam);
}

}  // namespace Halden::Skirmish::Radar
