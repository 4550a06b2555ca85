/*
 * Makes the control code's enums, structs and components known to the engine's type registry, each
 * under a text name. Enums are registered first, then structs, then components, and a static flag
 * limits the work to the first call.
 */
#include "mechs/control/ControlTypes.h"

#include "engine/content/Schema.h"
#include "mechs/control/Conditions.h"
#include "mechs/control/CustomInput.h"
#include "mechs/control/CustomVehicleInput.h"
#include "mechs/control/GeneralInput.h"
#include "mechs/control/GimballedVehicleControls.h"
#include "mechs/control/MechInput.h"
#include "mechs/control/MechInputComplex.h"
#include "mechs/control/MechInputSimple.h"
#include "mechs/control/PlayerTriggerablesInput.h"
#include "mechs/control/PlayerWeaponTargetSelectorInput.h"
#include "mechs/control/RigidbodyCharacterInput.h"
#include "mechs/control/VehicleInput.h"

namespace Halden::Skirmish {

void registerControlTypes() {
    // Set before the registrations start, so later calls leave the registry untouched.
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = engine::TypeRegistry::instance();
    // Each pair ties a text name to an enumerator. A new enumerator needs its own pair here to
    // have a name in the registry.
    registry.registerEnum<BooleanConditionsEvaluationType>(
        "BooleanConditionsEvaluationType",
        {{"And", BooleanConditionsEvaluationType::And}, {"Or", BooleanConditionsEvaluationType::Or}});
    registry.registerEnum<BoolEvaluationType>("BoolEvaluationType",
                                              {{"IsEqualTo", BoolEvaluationType::IsEqualTo}});
    registry.registerEnum<CustomInputType>("CustomInputType", {{"Key", CustomInputType::Key},
                                                               {"MouseButton", CustomInputType::MouseButton},
                                                               {"Axis", CustomInputType::Axis}});
    // Structs follow the types they hold: Condition uses BoolEvaluationType, Conditions holds a
    // list of Condition, and CustomInputEventItem below holds a CustomInput.
    registry.registerStruct<Condition>("Condition");
    registry.registerStruct<Conditions>("Conditions");
    registry.registerStruct<CustomInput>("CustomInput");
    registry.registerStruct<CustomInputEventItem>("CustomInputEventItem");
    registry.registerStruct<TriggerInput>("TriggerInput");
    registry.registerComponent<GeneralInput>("GeneralInput");
    // Bases stand before the classes that name them with base<>() in describe(): VehicleInput
    // before MechInput, and MechInput before MechInputComplex. The text is given apart from the
    // C++ type, so renaming a class does not change its registered name.
    registry.registerComponent<VehicleInput>("VehicleInput");
    registry.registerComponent<MechInput>("MechInput");
    registry.registerComponent<CustomVehicleInput>("CustomVehicleInput");
    registry.registerComponent<PlayerTriggerablesInput>("PlayerTriggerablesInput");
    registry.registerComponent<MechInputSimple>("MechInputSimple");
    registry.registerComponent<MechInputComplex>("MechInputComplex");
    registry.registerComponent<RigidbodyCharacterInput>("RigidbodyCharacterInput");
    registry.registerComponent<GimballedVehicleControls>("GimballedVehicleControls");
    registry.registerComponent<PlayerWeaponTargetSelectorInput>("PlayerWeaponTargetSelectorInput");
}

}  // namespace Halden::Skirmish
