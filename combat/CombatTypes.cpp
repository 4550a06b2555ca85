/*
 * Enters the combat types in the engine's type registry under string names. The one function first
 * has the engine register its render and physics types, then adds the enum, assets, structs and
 * components of combat, and ends with the shot types. A static flag makes repeated calls harmless,
 * so any code that needs these types can call it first.
 */
#include "combat/CombatTypes.h"

#include "combat/DamageEnabledObject.h"
#include "combat/DamageReceiver.h"
#include "combat/DamageReceiverScanner.h"
#include "combat/Damageable.h"
#include "combat/DamageableEffects.h"
#include "combat/EnergyShieldController.h"
#include "combat/FallAffectedDamageable.h"
#include "combat/Health.h"
#include "combat/HealthModifier.h"
#include "combat/HealthModifierType.h"
#include "combat/HealthModifierValue.h"
#include "combat/HealthType.h"
#include "combat/Module.h"
#include "combat/ModuleActivationState.h"
#include "combat/ModuleManager.h"
#include "combat/ModuleMount.h"
#include "combat/ModuleType.h"
#include "combat/MountableModule.h"
#include "combat/ShotTypes.h"
#include "combat/Team.h"
#include "combat/TeamColor.h"
#include "combat/Vehicle.h"
#include "combat/VehicleClass.h"
#include "engine/content/Schema.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/render/scene/RenderService.h"

namespace Halden::Skirmish {

void registerCombatTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call that comes back here from one of the registrations
    // below returns at once and does not register twice.
    done = true;
    // Combat content places renderers and colliders of the engine.
    engine::render::registerRenderTypes();
    engine::registerPhysicsTypes();
    auto& registry = engine::TypeRegistry::instance();

    // Each enumerator is paired with its name by hand. A new state needs its own pair here, and
    // the compiler does not point out a missing one.
    registry.registerEnum<ModuleActivationState>("ModuleActivationState",
                                                 {{"Activated", ModuleActivationState::Activated},
                                                  {"Deactivated", ModuleActivationState::Deactivated},
                                                  {"Destroyed", ModuleActivationState::Destroyed}});

    // The names are string literals, so renaming a C++ type leaves its registered name alone,
    // while a mistyped string still compiles.
    registry.registerAsset<ModuleType>("ModuleType");
    registry.registerAsset<VehicleClass>("VehicleClass");
    registry.registerAsset<Team>("Team");
    registry.registerAsset<HealthType>("HealthType");
    registry.registerAsset<HealthModifierType>("HealthModifierType");

    registry.registerStruct<TeamColor>("TeamColor");
    registry.registerStruct<MountableModule>("MountableModule");
    registry.registerStruct<HealthModifierValue>("HealthModifierValue");
    registry.registerStruct<DamageEnabledObject>("DamageEnabledObject");
    registry.registerStruct<FallAffectedDamageable>("FallAffectedDamageable");

    // The register call decides the kind a type is entered as: asset, struct or component. A new
    // combat component needs its header included above and a line in this group.
    registry.registerComponent<Module>("Module");
    registry.registerComponent<ModuleMount>("ModuleMount");
    registry.registerComponent<ModuleManager>("ModuleManager");
    registry.registerComponent<Vehicle>("Vehicle");
    registry.registerComponent<Damageable>("Damageable");
    registry.registerComponent<DamageReceiver>("DamageReceiver");
    registry.registerComponent<Health>("Health");
    registry.registerComponent<HealthModifier>("HealthModifier");
    registry.registerComponent<DamageReceiverScanner>("DamageReceiverScanner");
    registry.registerComponent<DamageableEffects>("DamageableEffects");
    registry.registerComponent<EnergyShieldController>("EnergyShieldController");
    // Shot types have their own registration function; calling it here lets a single call to
    // registerCombatTypes cover them as well.
    registerShotTypes();
}

}  // namespace Halden::Skirmish
