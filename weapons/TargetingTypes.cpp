/*
 * Makes the targeting components and their two enums known to the engine's type registry under
 * string names. Enum values are listed by hand, so a value added to either enum needs an entry
 * here as well.
 */
#include "weapons/TargetingTypes.h"

#include "weapons/AimAssist.h"
#include "weapons/Missile.h"
#include "weapons/MissileWeapon.h"
#include "weapons/TargetProximityTrigger.h"
#include "weapons/TrackableModuleLinker.h"
#include "weapons/Weapons.h"
#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void registerTargetingTypes() {
    // The flag lives for the whole process, so repeated calls are harmless. It is set before any
    // registration, so a nested call returns at once.
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = engine::TypeRegistry::instance();
    registry.registerEnum<TargetProximityTriggerMode>(
        "TargetProximityTriggerMode",
        {{"OnTargetInRange", TargetProximityTriggerMode::OnTargetInRange},
         {"OnDistanceIncrease", TargetProximityTriggerMode::OnDistanceIncrease}});
    registry.registerEnum<GimbaledWeaponsTargetingType>(
        "GimbaledWeaponsTargetingType",
        {{"GimbalTargetTransform", GimbaledWeaponsTargetingType::GimbalTargetTransform},
         {"SelectedTarget", GimbaledWeaponsTargetingType::SelectedTarget},
         {"NoTargeting", GimbaledWeaponsTargetingType::NoTargeting}});
    // These strings are the names the registry receives, separate from the C++ identifiers;
    // renaming a class does not change them.
    registry.registerComponent<Weapons>("Weapons");
    registry.registerComponent<AimAssist>("AimAssist");
    registry.registerComponent<Missile>("Missile");
    registry.registerComponent<TargetProximityTrigger>("TargetProximityTrigger");
    registry.registerComponent<MissileWeapon>("MissileWeapon");
    registry.registerComponent<TrackableModuleLinker>("TrackableModuleLinker");
}

}  // namespace Halden::Skirmish
