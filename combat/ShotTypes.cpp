/*
 * Makes the combat module's shot and fire-control types known to the engine's type registry. One
 * function fills the shared registry in a single pass: enums with their value names first, then
 * plain structs, then components, each under a string name. It creates no objects and keeps
 * nothing except a flag that the pass has run. Registration is explicit, so including a type's
 * header is not enough; the type also needs its own line here.
 */
#include "combat/ShotTypes.h"

#include "combat/DamageableBar.h"
#include "combat/beams/BeamAudioController.h"
#include "combat/beams/BeamController.h"
#include "combat/beams/BeamHitEffectController.h"
#include "combat/effects/HitFeedback.h"
#include "combat/effects/ImpactEffects.h"
#include "combat/linkers/DamageableModuleLinker.h"
#include "combat/linkers/ShieldModuleLinker.h"
#include "combat/missiles/Engines.h"
#include "combat/missiles/GuidanceController.h"
#include "combat/missiles/PIDController.h"
#include "combat/missiles/VehicleEngines3D.h"
#include "combat/pooling/ObjectPool.h"
#include "combat/pooling/PoolManager.h"
#include "combat/projectiles/CollisionScanner.h"
#include "combat/projectiles/DeactivateAfterLifetime.h"
#include "combat/projectiles/Detonator.h"
#include "combat/projectiles/ExplosionGenerator.h"
#include "combat/projectiles/ObjectInstantiator.h"
#include "combat/projectiles/Projectile.h"
#include "combat/projectiles/RigidbodyMover.h"
#include "combat/triggerables/GunWeapon.h"
#include "combat/triggerables/ProjectileLauncher.h"
#include "combat/triggerables/Repeater.h"
#include "combat/triggerables/Timer.h"
#include "combat/triggerables/Triggerable.h"
#include "combat/triggerables/TriggerablesManager.h"
#include "engine/content/Schema.h"

namespace Halden::Skirmish {

// May be called repeatedly: the first call does the work and later ones return at once. The guard
// is a plain bool without a lock, so calls are expected from one thread at a time.
void registerShotTypes() {
    static bool done = false;
    if (done) return;
    // Set before the first registration, so a nested call made during the pass returns instead of
    // registering everything twice. It also means that a pass cut short by an exception is not
    // repeated by the next call.
    done = true;
    auto& registry = engine::TypeRegistry::instance();

    // Each entry pairs a name with its enumerator explicitly, so the order of a table carries no
    // meaning, but a new enumerator has to be added by hand.
    registry.registerEnum<HitScanIntervalType>("HitScanIntervalType",
                                               {{"FrameInterval", HitScanIntervalType::FrameInterval},
                                                {"TimeInterval", HitScanIntervalType::TimeInterval},
                                                {"Manual", HitScanIntervalType::Manual}});
    registry.registerEnum<DetonationState>("DetonationState", {{"Reset", DetonationState::Reset},
                                                               {"Detonating", DetonationState::Detonating},
                                                               {"Detonated", DetonationState::Detonated}});
    // The names are string literals, independent of the C++ identifiers: renaming
    // BeamState::Pulsing in code would leave the registered name "Pulsing" as it is until this
    // table is edited too.
    registry.registerEnum<BeamState>("BeamState", {{"Off", BeamState::Off},
                                                   {"FadingIn", BeamState::FadingIn},
                                                   {"FadingOut", BeamState::FadingOut},
                                                   {"Sustaining", BeamState::Sustaining},
                                                   {"Pulsing", BeamState::Pulsing}});

    registry.registerEnum<RepeaterMode>("RepeaterMode", {{"Single", RepeaterMode::Single},
                                                         {"Burst", RepeaterMode::Burst},
                                                         {"Automatic", RepeaterMode::Automatic}});
    // These go through registerStruct, not registerComponent: they are registered as plain values,
    // separate from the component list below.
    registry.registerStruct<MountedTriggerable>("MountedTriggerable");
    registry.registerStruct<Trigger>("Trigger");

    registry.registerStruct<PIDController>("PIDController");
    registry.registerStruct<PIDController3D>("PIDController3D");

    registry.registerComponent<Engines>("Engines");
    registry.registerComponent<VehicleEngines3D>("VehicleEngines3D");
    registry.registerComponent<GuidanceController>("GuidanceController");
    registry.registerComponent<Triggerable>("Triggerable");
    registry.registerComponent<TriggerablesManager>("TriggerablesManager");
    registry.registerComponent<Repeater>("Repeater");
    registry.registerComponent<ProjectileLauncher>("ProjectileLauncher");
    registry.registerComponent<GunWeapon>("GunWeapon");
    registry.registerComponent<Timer>("Timer");
    registry.registerComponent<DamageableBar>("DamageableBar");
    // The two pooling types are registered without their Pooling namespace, so their names share
    // one flat set with the rest and must not clash with a component of the same name elsewhere.
    registry.registerComponent<Pooling::ObjectPool>("ObjectPool");
    registry.registerComponent<Pooling::PoolManager>("PoolManager");
    registry.registerComponent<Projectile>("Projectile");
    registry.registerComponent<RigidbodyMover>("RigidbodyMover");
    registry.registerComponent<CollisionScanner>("CollisionScanner");
    registry.registerComponent<Detonator>("Detonator");
    registry.registerComponent<ExplosionGenerator>("ExplosionGenerator");
    registry.registerComponent<ObjectInstantiator>("ObjectInstantiator");
    registry.registerComponent<DeactivateAfterLifetime>("DeactivateAfterLifetime");
    registry.registerComponent<BeamController>("BeamController");
    registry.registerComponent<BeamHitEffectController>("BeamHitEffectController");
    registry.registerComponent<ExampleBeamHitEffectController>("ExampleBeamHitEffectController");
    registry.registerComponent<BeamAudioController>("BeamAudioController");
    registry.registerComponent<ImpactEffects>("ImpactEffects");
    registry.registerComponent<HitFeedback>("HitFeedback");
    registry.registerComponent<DamageableModuleLinker>("DamageableModuleLinker");
    registry.registerComponent<ShieldModuleLinker>("ShieldModuleLinker");
}

}  // namespace Halden::Skirmish
