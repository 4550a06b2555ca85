/*
 * Makes the radar HUD's enum, structs and components known to the engine's type registry under
 * fixed names. registerRadarHudTypes is the single entry point: it first runs the radar, UI and
 * render registrations, then adds its own types. The two container structs have their field
 * descriptions defined here as well.
 */
#include "radar/hud/RadarHudTypes.h"

#include "engine/content/Schema.h"
#include "engine/render/scene/RenderService.h"
#include "engine/ui/UiTypes.h"
#include "radar/RadarTypes.h"
#include "radar/hud/HUDContainers.h"
#include "radar/hud/HUDCursor.h"
#include "radar/hud/HUDDistanceLookup.h"
#include "radar/hud/HUDHologram.h"
#include "radar/hud/HUDManager.h"
#include "radar/hud/HUDRadar.h"
#include "radar/hud/HUDRadarWidget.h"
#include "radar/hud/HUDTargetBox.h"
#include "radar/hud/HUDTargetBoxLeads.h"
#include "radar/hud/HUDTargetBoxLocks.h"
#include "radar/hud/HUDTargetBoxes.h"
#include "radar/hud/HudPalette.h"
#include "radar/hud/LinkedUI.h"
#include "radar/hud/UIColorManager.h"

namespace Halden::Skirmish::Radar {

// A field added to the struct also needs an entry here before the schema knows about it.
void HUDTargetBoxContainer::describe(engine::Schema<HUDTargetBoxContainer>& s) {
    s.field("elementTemplate", &HUDTargetBoxContainer::elementTemplate)
        .field("trackableTypes", &HUDTargetBoxContainer::trackableTypes);
}

void HUDRadarWidgetContainer::describe(engine::Schema<HUDRadarWidgetContainer>& s) {
    s.field("elementTemplate", &HUDRadarWidgetContainer::elementTemplate)
        .field("trackableTypes", &HUDRadarWidgetContainer::trackableTypes);
}

void registerRadarHudTypes() {
    static bool done = false;
    // Makes repeated calls harmless. The flag is set before any registration runs, so a nested
    // call made from one of them would return at once instead of recursing.
    if (done) return;
    done = true;
    // Callers need only this one function for the HUD, since the registrations it builds on are
    // started from here.
    registerRadarTypes();
    engine::ui::registerUiTypes();
    engine::render::registerRenderTypes();
    auto& registry = engine::TypeRegistry::instance();
    // Each enumerator is paired with its name by hand, so a new off-screen mode needs its own pair
    // here.
    registry.registerEnum<TargetBoxOffScreenMode>(
        "TargetBoxOffScreenMode", {{"ClampedToBorder", TargetBoxOffScreenMode::ClampedToBorder},
                                   {"CenterRadial", TargetBoxOffScreenMode::CenterRadial}});
    registry.registerStruct<ColorParameters>("ColorParameters");
    registry.registerStruct<HUDTargetBoxContainer>("HUDTargetBoxContainer");
    registry.registerStruct<HUDRadarWidgetContainer>("HUDRadarWidgetContainer");

    // The string is the component's registered name and is independent of the C++ class name as
    // far as the compiler is concerned: renaming a class leaves it unchanged, and changing it
    // affects whatever looks the type up by the old name.
    registry.registerComponent<HUDManager>("HUDManager");
    registry.registerComponent<HUDTargetBoxes>("HUDTargetBoxes");
    registry.registerComponent<HUDTargetBox>("HUDTargetBox");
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
}

}  // namespace Halden::Skirmish::Radar
