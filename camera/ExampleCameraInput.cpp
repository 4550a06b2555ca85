/*
 * Polls the camera controls and passes them on: view changes go to the camera entity, free look
 * goes to the gimbal. The two halves are independent, so either works when the other's reference
 * is unset.
 */
#include "camera/ExampleCameraInput.h"

#include "camera/CameraEntity.h"
#include "camera/CameraView.h"
#include "engine/content/Schema.h"
#include "mechs/GimbalController.h"

namespace Halden::CameraSystem {

void CameraViewInput::describe(engine::Schema<CameraViewInput>& s) {
    s.field("input", &CameraViewInput::input).field("view", &CameraViewInput::view);
}

void ExampleCameraInput::InputUpdate() {
    if (cameraEntity) {
        if (cycleViewForwardInput.Down()) cameraEntity->CycleCameraView(true);
        if (cycleViewBackwardInput.Down()) cameraEntity->CycleCameraView(false);
        // Runs after the cycling, and through the whole list, so a direct view choice overrides a
        // cycle in the same update and the last matching entry wins.
        for (const CameraViewInput& item : cameraViewInputs)
            if (item.input.Down()) cameraEntity->SetView(item.view);
    }
    Skirmish::GimbalController* gimbal = cameraGimbalController.get();
    if (!gimbal) return;
    if (freeLookModeInput.Pressed()) {
        // Vertical input is negated: at speed 1, inputs of 2 and 3 become Rotate(2, -3).
        gimbal->Rotate(lookHorizontalInput.FloatValue() * freeLookSpeed,
                       -(lookVerticalInput.FloatValue() * freeLookSpeed));
    } else if (freeLookModeInput.Up()) {
        // Reached only in an update where the key is no longer pressed and reports its release, so
        // the gimbal isn't reset while it is idle.
        gimbal->ResetGimbal(true);
    }
}

void ExampleCameraInput::describe(engine::Schema<ExampleCameraInput>& s) {
    using C = ExampleCameraInput;
    s.base<Skirmish::GeneralInput>()
        .field("cameraEntity", &C::cameraEntity)
        .field("cycleViewForwardInput", &C::cycleViewForwardInput)
        .field("cycleViewBackwardInput", &C::cycleViewBackwardInput)
        .field("cameraViewInputs", &C::cameraViewInputs)
        .field("freeLookSpeed", &C::freeLookSpeed)
        .field("freeLookModeInput", &C::freeLookModeInput)
        .field("lookHorizontalInput", &C::lookHorizontalInput)
        .field("lookVerticalInput", &C::lookVerticalInput)
        .field("cameraGimbalController", &C::cameraGimbalController);
}

}  // namespace Halden::CameraSystem
