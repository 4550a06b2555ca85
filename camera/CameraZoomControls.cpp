/*
 * Turns scroll-wheel movement and zoom-button calls into a field of view for the vehicle camera.
 * Both routes end in zoomBy, which keeps the running value in currentFOV and pushes it to the
 * camera.
 */
#include "camera/CameraZoomControls.h"

#include <algorithm>

#include "camera/vehicle/VehicleCamera.h"
#include "engine/content/Schema.h"
#include "engine/core/Time.h"
#include "engine/input/InputService.h"
#include "engine/input/InputState.h"

namespace Halden::Skirmish {

void CameraZoomControls::onStart() {
    if (m_Camera) currentFOV = m_Camera->DefaultFieldOfView();
    GeneralInput::onStart();
}

void CameraZoomControls::zoomBy(float steps) {
    if (!m_Camera) return;
    const float widest = m_Camera->DefaultFieldOfView();
    // Positive steps narrow the view: a held button at 50 steps, speed 1 and a 0.02 s frame takes
    // 60 to 59. The inner min keeps the lower bound from exceeding the upper, which std::clamp
    // requires, when minFOV is wider than the default.
    currentFOV = std::clamp(currentFOV - steps * zoomSpeed * engine::Time::deltaTime(),
                            std::min(minFOV, widest), widest);
    m_Camera->SetFieldOfView(currentFOV);
}

void CameraZoomControls::InputUpdate() {
    zoomBy(engine::input::inputState().axis("Mouse ScrollWheel"));
}

void CameraZoomControls::fov() {
    zoomBy(kButtonZoomRate);
}

void CameraZoomControls::fov_Reset() {
    zoomBy(-kButtonZoomRate);
}

void CameraZoomControls::describe(engine::Schema<CameraZoomControls>& s) {
    using C = CameraZoomControls;
    s.base<GeneralInput>()
        .field("m_Camera", &C::m_Camera)
        .field("minFOV", &C::minFOV)
        .field("zoomSpeed", &C::zoomSpeed)
        .operation("fov", &C::fov)
        .operation("fov_Reset", &C::fov_Reset);
}

}  // namespace Halden::Skirmish
