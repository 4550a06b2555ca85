/*
 * Registers the targeting enums and components with the engine's type registry under string names,
 * once per process however often it is called.
 */
#include "combat/targeting/TargetingTypes.h"

#include "combat/targeting/AimAssist.h"
#include "combat/targeting/Missile.h"
#include "combat/targeting/MissileWeapon.h"
#include "combat/targeting/TargetProximityTrigger.h"
#include "combat/targeting/TrackableModuleLinker.h"
#include "combat/targeting/Weapons.h"
#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void registerTargetingTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations run, so a nested call made during them would also return at
    // once.
    done = true;
    auto& registry = engine::TypeRegistry::instance();
    // The strings are literals separate from the enumerators, so renaming one in C++ leaves its
    // registered name as it was, and a new enumerator has no name here until a pair is added.
    registry.registerEnum<TargetProximityTriggerMode>(
        "TargetProximityTriggerMode",
        {{"OnTargetInRange", TargetProximityTriggerMode::OnTargetInRange},
         {"OnDistanceIncrease", TargetProximityTriggerMode::OnDistanceIncrease}});
    registry.registerEnum<GimbaledWeaponsTargetingType>(
        "GimbaledWeaponsTargetingType",
        {{"GimbalTargetTransform", GimbaledWeaponsTargetingType::GimbalTargetTransform},
         {"SelectedTarget", GimbaledWeaponsTargetingType::SelectedTarget},
         {"NoTargeting", GimbaledWeaponsTargetingType::NoTargeting}});
    registry.registerComponent<Weapons>("Weapons");
    registry.registerComponent<AimAssist>("AimAssist");
    registry.registerComponent<Missile>("Missile");
    registry.registerComponent<TargetProximityTrigger>("TargetProximityTrigger");
    registry.registerComponent<MissileWeapon>("MissileWeapon");
    registry.registerComponent<TrackableModuleLinker>("TrackableModuleLinker");
}

}  // namespace Halden::Skirmish
