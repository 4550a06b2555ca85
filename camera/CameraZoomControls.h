#pragma once

#include "engine/core/Ref.h"
#include "mechs/control/GeneralInput.h"

namespace Halden::Skirmish {

class VehicleCamera;

/// Zooms the vehicle camera with the scroll wheel or held on-screen zoom buttons, between
/// `minFOV` and the camera's own field of view.
class CameraZoomControls : public GeneralInput {
public:
    /// Zoom per second of a held zoom button, in scroll-wheel steps.
    static constexpr float kButtonZoomRate = 50.0f;

    engine::Ref<VehicleCamera> m_Camera;
    float minFOV = 20.0f;
    float zoomSpeed = 1.0f;
    float currentFOV = 0.0f;

    void onStart() override;
    void InputUpdate() override;
    /// One zoom-in step; called every frame while the zoom button is held.
    void fov();
    /// One zoom-out step.
    void fov_Reset();

    static void describe(engine::Schema<CameraZoomControls>& s);

private:
    void zoomBy(float steps);
};

}  // namespace Halden::Skirmish
