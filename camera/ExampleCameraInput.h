#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "mechs/control/CustomInput.h"
#include "mechs/control/GeneralInput.h"

namespace Halden::Skirmish {
class GimbalController;
}

namespace Halden::CameraSystem {

class CameraEntity;
class CameraView;

/// A control that switches the camera to one view.
struct CameraViewInput {
    Skirmish::CustomInput input;
    CameraView* view = nullptr;

    static void describe(engine::Schema<CameraViewInput>& s);
};

/// Keyboard camera controls: cycle the views, jump to a view, and look around freely while the
/// free-look key is held (the camera gimbal recentres when it is let go).
class ExampleCameraInput : public Skirmish::GeneralInput {
public:
    engine::Ref<CameraEntity> cameraEntity;
    Skirmish::CustomInput cycleViewForwardInput{"Camera Controls", "Cycle camera view forward.",
                                                engine::input::KeyCode::RightBracket};
    Skirmish::CustomInput cycleViewBackwardInput{"Camera Controls", "Cycle camera view backward.",
                                                 engine::input::KeyCode::LeftBracket};
    std::vector<CameraViewInput> cameraViewInputs;
    float freeLookSpeed = 1.0f;
    Skirmish::CustomInput freeLookModeInput{"Camera Controls", "Free look mode.",
                                            engine::input::KeyCode::LeftShift};
    Skirmish::CustomInput lookHorizontalInput{"Camera Controls", "Free look horizontal.",
                                              std::string("Mouse X")};
    Skirmish::CustomInput lookVerticalInput{"Camera Controls", "Free look vertical.", std::string("Mouse Y")};
    engine::Ref<Skirmish::GimbalController> cameraGimbalController;

    void InputUpdate() override;

    static void describe(engine::Schema<ExampleCameraInput>& s);
};

}  // namespace Halden::CameraSystem
