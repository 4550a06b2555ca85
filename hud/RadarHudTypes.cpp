/*
 * Makes the combat HUD's types known to the engine's type registry under the names content uses
 * for them. The first call registers the radar, UI and render types, then adds the HUD's own
 * enums, structs and components; later calls return at once. The field lists of the two container
 * structs are defined here as well.
 */
#include "hud/RadarHudTypes.h"
#include "hud/ControlHints.h"
#include "hud/HUDCombatMarkers.h"
#include "hud/HUDLockReadout.h"
#include "hud/HUDVehicleMounts.h"
#include "hud/HUDVerticalStack.h"
#include "hud/TouchControlsDisplay.h"

#include "engine/content/Schema.h"
#include "engine/render/scene/RenderService.h"
#include "engine/ui/UiTypes.h"
#include "hud/HUDContainers.h"
#include "hud/HUDCursor.h"
#include "hud/HUDDistanceLookup.h"
#include "hud/HUDHologram.h"
#include "hud/HUDManager.h"
#include "hud/HUDRadar.h"
#include "hud/HUDRadarWidget.h"
#include "hud/HUDTargetBox.h"
#include "hud/HUDTargetBoxLeads.h"
#include "hud/HUDTargetBoxLocks.h"
#include "hud/HUDTargetBoxes.h"
#include "hud/HudPalette.h"
#include "hud/LinkedUI.h"
#include "hud/UIColorManager.h"
#include "radar/RadarTypes.h"

namespace Halden::Skirmish::Radar {

// The string is the key in content and the member pointer is where the value belongs, so the
// member can be renamed freely, while a changed string breaks content that uses it.
void HUDTargetBoxContainer::describe(engine::Schema<HUDTargetBoxContainer>& s) {
    s.field("elementTemplate", &HUDTargetBoxContainer::elementTemplate)
        .field("trackableTypes", &HUDTargetBoxContainer::trackableTypes);
}

// The same two keys as for the target box container, bound to this struct's own members; a key
// changed in one does not change in the other.
void HUDRadarWidgetContainer::describe(engine::Schema<HUDRadarWidgetContainer>& s) {
    s.field("elementTemplate", &HUDRadarWidgetContainer::elementTemplate)
        .field("trackableTypes", &HUDRadarWidgetContainer::trackableTypes);
}

void registerRadarHudTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work rather than after it, so a call that comes back here during registration
    // returns instead of starting over.
    done = true;
    registerRadarTypes();
    engine::ui::registerUiTypes();
    engine::render::registerRenderTypes();
    auto& registry = engine::TypeRegistry::instance();
    // Pairs each content spelling with its enumerator; a new mode needs a pair here before content
    // can name it.
    registry.registerEnum<TargetBoxOffScreenMode>(
        "TargetBoxOffScreenMode", {{"ClampedToBorder", TargetBoxOffScreenMode::ClampedToBorder},
                                   {"CenterRadial", TargetBoxOffScreenMode::CenterRadial}});
    // UIColorManager keeps lists of ColorParameters, so the struct is registered ahead of that
    // component.
    registry.registerStruct<ColorParameters>("ColorParameters");
    registry.registerStruct<HUDTargetBoxContainer>("HUDTargetBoxContainer");
    registry.registerStruct<HUDRadarWidgetContainer>("HUDRadarWidgetContainer");

    registry.registerComponent<HUDManager>("HUDManager");
    registry.registerComponent<HUDCombatMarkers>("HUDCombatMarkers");
    registry.registerComponent<HUDTargetBoxes>("HUDTargetBoxes");
    registry.registerComponent<HUDVehicleMounts>("HUDVehicleMounts");
    registry.registerComponent<HUDLockReadout>("HUDLockReadout");
    registry.registerComponent<TouchControlsDisplay>("TouchControlsDisplay");
    registry.registerComponent<ControlHints>("ControlHints");
    registry.registerComponent<HUDVerticalStack>("HUDVerticalStack");
    registry.registerComponent<HUDTargetBox>("HUDTargetBox");
    // The plural and singular spellings are separate types, here and in the lead pair below;
    // swapping them in content still names a registered component.
    registry.registerComponent<HUDTargetBox_LocksController>("HUDTargetBox_LocksController");
    registry.registerComponent<HUDTargetBox_LockController>("HUDTargetBox_LockController");
    registry.registerComponent<HUDTargetBox_LeadTargetBoxesController>(
        "HUDTargetBox_LeadTargetBoxesController");
    registry.registerComponent<HUDTargetBox_LeadTargetBoxController>("HUDTargetBox_LeadTargetBoxController");
    registry.registerComponent<UIColorManager>("UIColorManager");
    registry.registerComponent<LinkedUIText>("LinkedUIText");
    registry.registerComponent<LinkedUIBar>("LinkedUIBar");
    registry.registerComponent<HUDRadar>("HUDRadar");
    registry.registerComponent<HUDRadarWidget>("HUDRadarWidget");
    registry.registerComponent<HUDCursor>("HUDCursor");
    registry.registerComponent<HUDDistanceLookup>("HUDDistanceLookup");
    registry.registerComponent<Hologram>("Hologram");
    registry.registerComponent<TargetHologramController>("TargetHologramController");
    registry.registerComponent<HudPaletteApplier>("HudPaletteApplier");
    // HudColour's role field takes its values from these names. A role added to the enum needs a
    // pair here, a higher kHudRoleCount and a colour at the same position in both palettes; a
    // palette entry left out would be zero-filled, which is fully transparent black.
    registry.registerEnum<HudRole>("HudRole", {{"Text", HudRole::Text},
                                               {"Warning", HudRole::Warning},
                                               {"Success", HudRole::Success},
                                               {"Coin", HudRole::Coin},
                                               {"Gem", HudRole::Gem},
                                               {"Friendly", HudRole::Friendly},
                                               {"Enemy", HudRole::Enemy},
                                               {"Neutral", HudRole::Neutral}});
    registry.registerComponent<HudColour>("HudColour");
}

}  // namespace Halden::Skirmish::Radar
