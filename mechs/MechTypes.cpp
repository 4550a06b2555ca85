/*
 * Registers the enums, structs and components of the mech code with the engine's type registry,
 * each under a literal name. One call does the whole job and repeated calls do nothing, so several
 * start-up paths may call it. The groups run from simple to composite: enums, then structs, then
 * the components whose fields use them.
 */
#include "mechs/MechTypes.h"

#include "engine/content/Schema.h"
#include "engine/content/TypeRegistry.h"
#include "mechs/AnimatorParameterItems.h"
#include "mechs/CurveAnimationsController.h"
#include "mechs/GimbalController.h"
#include "mechs/GimballedVehicleController.h"
#include "mechs/JetpackExhaust.h"
#include "mechs/MechController.h"
#include "mechs/MechControllerAnimated.h"
#include "mechs/MechYardPilot.h"
#include "mechs/OrbitMover.h"
#include "mechs/RigidbodyCharacterAnimations.h"
#include "mechs/RigidbodyCharacterFallDamage.h"
#include "mechs/RigidbodyCharacterFootstepAudio.h"
#include "mechs/RigidbodyCharacterJetpackAudio.h"

namespace Halden::Skirmish {

void registerMechTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a nested call made during registration would return at once
    // too.
    done = true;
    auto& registry = engine::TypeRegistry::instance();

    // Each enumerator is paired with its text by hand; a new one has no registered name until it
    // is added to the list.
    registry.registerEnum<TransformRotationFollowType>(
        "TransformRotationFollowType",
        {{"FullRotation", TransformRotationFollowType::FullRotation},
         {"HorizontalOnly", TransformRotationFollowType::HorizontalOnly},
         {"VerticalOnly", TransformRotationFollowType::VerticalOnly},
         {"LookDirectionOnly", TransformRotationFollowType::LookDirectionOnly}});
    // The registered name is "Foot", like the alias in MechControllerAnimated, although the C++
    // enum is FootTurn.
    registry.registerEnum<FootTurn>(
        "Foot", {{"Any", FootTurn::Any}, {"Left", FootTurn::Left}, {"Right", FootTurn::Right}});
    registry.registerEnum<CurveAnimationType>(
        "CurveAnimationType",
        {{"Position", CurveAnimationType::Position}, {"Rotation", CurveAnimationType::Rotation}});

    // These structs serve as values inside components: RigidbodyCharacterAnimations, for example,
    // holds vectors of the animator parameter items and state settings.
    registry.registerStruct<TransformFollower>("TransformFollower");
    registry.registerStruct<CurveAnimation>("CurveAnimation");
    registry.registerStruct<AnimatorFloatParameterItem>("AnimatorFloatParameterItem");
    registry.registerStruct<AnimatorBoolParameterItem>("AnimatorBoolParameterItem");
    registry.registerStruct<AnimatorTriggerParameterItem>("AnimatorTriggerParameterItem");
    registry.registerStruct<AnimatorStateSettings>("AnimatorStateSettings");

    // The motor comes before MechController, and that before MechControllerAnimated, following
    // their inheritance.
    registry.registerComponent<RigidbodyCharacterController>("RigidbodyCharacterController");
    registry.registerComponent<RigidbodyCharacterFallDamage>("RigidbodyCharacterFallDamage");
    registry.registerComponent<GimbalController>("GimbalController");
    registry.registerComponent<MechController>("MechController");
    registry.registerComponent<GimballedVehicleController>("GimballedVehicleController");
    registry.registerComponent<MechControllerAnimated>("MechControllerAnimated");
    registry.registerComponent<RigidbodyCharacterAnimations>("RigidbodyCharacterAnimations");
    registry.registerComponent<RigidbodyCharacterFootstepAudio>("RigidbodyCharacterFootstepAudio");
    registry.registerComponent<RigidbodyCharacterJetpackAudio>("RigidbodyCharacterJetpackAudio");
    registry.registerComponent<CurveAnimationsController>("CurveAnimationsController");
    registry.registerComponent<JetpackExhaust>("JetpackExhaust");
    registry.registerComponent<MechYardPilot>("MechYardPilot");
    registry.registerComponent<OrbitMover>("OrbitMover");
}

}  // namespace Halden::Skirmish
