/*
 * Fills the shared type registry with the radar's enums, structs and components, then adds the
 * computed Rigidbody values that linked variables can read. The combat and physics registrations
 * run first. Each entry pairs a C++ type with a name string, and that string is independent of the
 * C++ identifier, so renaming one does not rename the other.
 */
#include "radar/RadarTypes.h"

#include "combat/CombatTypes.h"
#include "engine/content/Schema.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/Rigidbody.h"
#include "radar/LinkableVariableCodec.h"
#include "radar/RadarAudio.h"
#include "radar/SubsystemTargetSelector.h"
#include "radar/TargetLeader.h"
#include "radar/TargetLocker.h"
#include "radar/TargetSelectorModuleLinker.h"
#include "radar/Trackable.h"
#include "radar/TrackableSceneManager.h"
#include "radar/Tracker.h"
#include "radar/TrackerTargetSelector.h"

namespace Halden::Skirmish::Radar {

void registerRadarTypes() {
    // The flag is set before any other registration runs, so a nested call back into this function
    // returns at once instead of registering everything twice.
    static bool done = false;
    if (done) return;
    done = true;
    registerCombatTypes();
    engine::registerPhysicsTypes();
    auto& registry = engine::TypeRegistry::instance();

    // Names and enumerators are paired by hand: a new enumerator has no name in the registry until
    // it gets a row here.
    registry.registerEnum<TrackableType>("TrackableType", {{"Ship", TrackableType::Ship},
                                                           {"Waypoint", TrackableType::Waypoint},
                                                           {"ExplodingCrate", TrackableType::ExplodingCrate},
                                                           {"StaticOrb", TrackableType::StaticOrb},
                                                           {"DynamicOrb", TrackableType::DynamicOrb},
                                                           {"Turret", TrackableType::Turret},
                                                           {"Subsystem", TrackableType::Subsystem},
                                                           {"Police", TrackableType::Police},
                                                           {"Helicopter", TrackableType::Helicopter}});
    registry.registerEnum<LinkableVariableType>("LinkableVariableType",
                                                {{"Object", LinkableVariableType::Object},
                                                 {"Bool", LinkableVariableType::Bool},
                                                 {"Int", LinkableVariableType::Int},
                                                 {"Float", LinkableVariableType::Float},
                                                 {"String", LinkableVariableType::String},
                                                 {"Vector3", LinkableVariableType::Vector3}});
    registry.registerEnum<LockState>(
        "LockState",
        {{"NoLock", LockState::NoLock}, {"Locking", LockState::Locking}, {"Locked", LockState::Locked}});
    // The enum is nested in Tracker but is registered under its bare name, without the class.
    registry.registerEnum<Tracker::TrackingState>("TrackingState",
                                                  {{"Tracked", Tracker::TrackingState::Tracked},
                                                   {"WasTracked", Tracker::TrackingState::WasTracked},
                                                   {"NotTracked", Tracker::TrackingState::NotTracked}});

    registry.registerStruct<TrackingBounds>("TrackingBounds");
    // LinkableVariable has its own Codec specialisation, which reads the fields through this
    // registry and then defers binding. C++ requires that specialisation to be declared before
    // anything would instantiate the general template for the type, so the codec header has to
    // stay included here.
    registry.registerStruct<LinkableVariable>("LinkableVariable");

    registry.registerComponent<Trackable>("Trackable");
    registry.registerComponent<TrackableSceneManager>("TrackableSceneManager");
    registry.registerComponent<Tracker>("Tracker");
    // The base selector and the selectors derived from it each get their own entry, as do
    // TargetLocker and TargetSelectorTargetLocker.
    registry.registerComponent<TargetSelector>("TargetSelector");
    registry.registerComponent<TrackerTargetSelector>("TrackerTargetSelector");
    registry.registerComponent<SubsystemTargetSelector>("SubsystemTargetSelector");
    registry.registerComponent<TargetLocker>("TargetLocker");
    registry.registerComponent<TargetSelectorTargetLocker>("TargetSelectorTargetLocker");
    registry.registerComponent<TargetLeader>("TargetLeader");
    registry.registerComponent<TargetSelectorModuleLinker>("TargetSelectorModuleLinker");
    // Two classes share this identifier. The unqualified name above finds the one in Radar, while
    // the qualified name here picks the one in the enclosing Skirmish namespace, so it needs a
    // distinct registry name.
    registry.registerComponent<Skirmish::TargetSelectorModuleLinker>("MountTargetSelectorModuleLinker");
    registry.registerComponent<TargetLockerSoundEffectsController>("TargetLockerSoundEffectsController");
    registry.registerComponent<RadarAudioController>("RadarAudioController");

    // A body's velocity is computed, not stored: linked "Velocity" variables read it here.
    registerLinkableMember(
        {"Rigidbody", "velocity", LinkableVariableType::Vector3,
         [](const engine::Component& c) { return static_cast<const engine::Rigidbody&>(c).velocity(); }});
    // The type name and the cast must agree: the static_cast is valid only because the member is
    // registered for "Rigidbody" components. The lambda captures nothing, which lets it convert to
    // the plain function pointer `vector3`; `number` stays null because the value type is Vector3.
    registerLinkableMember(
        {"Rigidbody", "angularVelocity", LinkableVariableType::Vector3, [](const engine::Component& c) {
             return static_cast<const engine::Rigidbody&>(c).angularVelocity();
         }});
}

}  // namespace Halden::Skirmish::Radar
