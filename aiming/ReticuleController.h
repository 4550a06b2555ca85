#pragma once

#include "camera/ICameraEntityUser.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
namespace render {
class Camera;
}
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace Halden::Skirmish {
class RaycastAim;
}

namespace Halden::Skirmish::Mechs {

/// Puts the crosshair on the screen point of the aim point after every frame. The reticule is
/// anchored at the canvas centre; a point behind the camera leaves it where it was. Below a
/// camera target it is handed the following camera.
class ReticuleController : public engine::Component, public CameraSystem::ICameraEntityUser {
public:
    engine::Ref<RaycastAim> raycastAim;
    engine::Ref<engine::ui::RectTransform> reticule;
    engine::Ref<engine::render::Camera> m_Camera;
    engine::Ref<engine::ui::RectTransform> canvas;

    void SetCameraEntity(CameraSystem::CameraEntity* entity) override;
    void afterUpdate() override;
    /// After the cameras have moved for the frame.
    int executionOrder() const override { return 1000; }

    static void describe(engine::Schema<ReticuleController>& s);
};

}  // namespace Halden::Skirmish::Mechs
