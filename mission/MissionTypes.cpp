/*
 * Makes the mission components known to the engine's type registry by name. One call first
 * registers the radar HUD and animation types, then adds each mission component under a fixed
 * string. Repeat calls do nothing, so several callers may each ask for the registration.
 */
#include "mission/MissionTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/content/Schema.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/RadarHudTypes.h"
#include "mission/AmmoContainer.h"
#include "mission/ButtonController.h"
#include "mission/CooldownTimer.h"
#include "mission/HUDDisplayedDamageable.h"
#include "mission/HUDMechDamage.h"
#include "mission/HUDModuleTargetingLinker.h"
#include "mission/HUDWeaponDisplay.h"
#include "mission/HUDWeaponItem.h"
#include "mission/JetpackFuel.h"
#include "mission/MapPosition.h"
#include "mission/MechJetExhaustVisualEffectsController.h"
#include "mission/Repaint.h"
#include "mission/UIFillBarController.h"

void registerMissionTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call made during registration would return at once
    // instead of recursing.
    done = true;
    Halden::Skirmish::Radar::registerRadarHudTypes();
    engine::anim::registerAnimTypes();
    auto& registry = engine::TypeRegistry::instance();
    // The string is the plain class name even for types inside a namespace, so names must stay
    // unique across namespaces. Renaming a class does not change its string, and data that refers
    // to the string depends on it.
    registry.registerComponent<Halden::Skirmish::UIFillBarController>("UIFillBarController");
    registry.registerComponent<CooldownTimer>("CooldownTimer");
    registry.registerComponent<AmmoContainer>("AmmoContainer");
    registry.registerComponent<JetpackFuel>("JetpackFuel");
    registry.registerComponent<MapPosition>("MapPosition");
    registry.registerComponent<Repaint>("Repaint");
    registry.registerComponent<HUDDisplayedDamageable>("HUDDisplayedDamageable");
    registry.registerComponent<HUDMechDamage>("HUDMechDamage");
    registry.registerComponent<HUDModuleTargetingLinker>("HUDModuleTargetingLinker");
    registry.registerComponent<HUDWeaponItem>("HUDWeaponItem");
    registry.registerComponent<HUDWeaponDisplay>("HUDWeaponDisplay");
    registry.registerComponent<Halden::Skirmish::JetExhaustVisualEffectsController>(
        "JetExhaustVisualEffectsController");
    // Its describe builds on the fields of JetExhaustVisualEffectsController, which is registered
    // just before it.
    registry.registerComponent<MechJetExhaustVisualEffectsController>(
        "MechJetExhaustVisualEffectsController");
    registry.registerComponent<ButtonController>("ButtonController");
    registry.registerComponent<ButtonSelectionManager>("ButtonSelectionManager");
}
