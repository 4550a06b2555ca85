/*
 * Makes the camera system's types known to the engine's type registry under fixed string names.
 * One function does it all, in groups: the view asset, the enum and structs that components hold
 * as settings, then the components themselves. A static flag turns repeated calls into no-ops, so
 * several callers may ask for the registration without coordinating.
 */
#include "camera/CameraTypes.h"

#include "camera/CameraController.h"
#include "camera/CameraEntity.h"
#include "camera/CameraOrbiter.h"
#include "camera/CameraShaker.h"
#include "camera/CameraTarget.h"
#include "camera/CameraView.h"
#include "camera/CameraViewParenter.h"
#include "camera/CameraViewParentingManager.h"
#include "camera/CameraViewTarget.h"
#include "camera/CameraZoomControls.h"
#include "camera/ExampleCameraController.h"
#include "camera/ExampleCameraInput.h"
#include "camera/SecondaryCamera.h"
#include "camera/effects/AddRumble.h"
#include "camera/effects/ControllerRumble.h"
#include "camera/effects/LandingRumble.h"
#include "camera/effects/RumbleManager.h"
#include "camera/effects/SKMRumbleManager.h"
#include "camera/effects/Shaker.h"
#include "camera/vehicle/ExampleCameraController.h"
#include "camera/vehicle/PlayerVehicleLink.h"
#include "camera/vehicle/VehicleCamera.h"
#include "camera/vehicle/VehicleCameraController.h"
#include "camera/vehicle/VehicleDeathCameraController.h"
#include "engine/content/Schema.h"

namespace Halden::CameraSystem {

void registerCameraTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations run, so a nested call made during them would return at once
    // instead of registering everything twice.
    done = true;
    auto& registry = engine::TypeRegistry::instance();

    // CameraView derives from Asset and not Component, hence the separate call; components and
    // settings refer to it by pointer.
    registry.registerAsset<CameraView>("CameraView");
    // Pairs each enumerator with its text name. A new enumerator needs an entry here as well as a
    // case in CameraViewParenter::ApplyView.
    registry.registerEnum<CameraViewParentType>("CameraViewParentType",
                                                {{"Transform", CameraViewParentType::Transform},
                                                 {"Camera", CameraViewParentType::Camera},
                                                 {"None", CameraViewParentType::None}});
    // These structs are never attached to a node by themselves: they are elements of lists held by
    // components such as SecondaryCamera, CameraViewParenter and ExampleCameraInput, and
    // ViewSetting is nested once more inside ViewSettings.
    registry.registerStruct<SecondaryCameraViewSettings>("SecondaryCameraViewSettings");
    registry.registerStruct<CameraViewParentingItem>("CameraViewParentingItem");
    registry.registerStruct<ViewSetting>("ViewSetting");
    registry.registerStruct<ViewSettings>("ViewSettings");
    registry.registerStruct<CameraViewInput>("CameraViewInput");

    registry.registerComponent<CameraViewTarget>("CameraViewTarget");
    registry.registerComponent<CameraTarget>("CameraTarget");
    registry.registerComponent<CameraEntity>("CameraEntity");
    registry.registerComponent<CameraController>("CameraController");
    // Two classes are called ExampleCameraController, one in this namespace and one in Skirmish.
    // This one takes the qualified name so that the two strings stay distinct; the Skirmish one is
    // registered below under the short name.
    registry.registerComponent<ExampleCameraController>("Halden.CameraSystem.ExampleCameraController");
    registry.registerComponent<SecondaryCamera>("SecondaryCamera");
    registry.registerComponent<CameraViewParenter>("CameraViewParenter");
    registry.registerComponent<CameraViewParentingManager>("CameraViewParentingManager");
    registry.registerComponent<CameraOrbiter>("CameraOrbiter");
    registry.registerComponent<CameraShaker>("CameraShaker");

    registry.registerComponent<Skirmish::VehicleCameraController>("VehicleCameraController");
    registry.registerComponent<Skirmish::ExampleCameraController>("ExampleCameraController");
    registry.registerComponent<Skirmish::VehicleCamera>("VehicleCamera");
    registry.registerComponent<Skirmish::VehicleDeathCameraController>("VehicleDeathCameraController");

    registry.registerComponent<Effects::RumbleManager>("RumbleManager");
    registry.registerComponent<Effects::SKMRumbleManager>("SKMRumbleManager");
    registry.registerComponent<Effects::AddRumble>("AddRumble");
    registry.registerComponent<Effects::Shaker>("Shaker");
    registry.registerComponent<Effects::ControllerRumble>("ControllerRumble");
    registry.registerComponent<Effects::LandingRumble>("LandingRumble");
    registry.registerComponent<Skirmish::CameraZoomControls>("CameraZoomControls");
    registry.registerComponent<ExampleCameraInput>("ExampleCameraInput");
    registry.registerComponent<Skirmish::PlayerVehicleLink>("PlayerVehicleLink");
}

}  // namespace Halden::CameraSystem
