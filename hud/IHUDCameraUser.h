#pragma once

namespace engine::render {
class Camera;
}

namespace Halden::Skirmish::Radar {

/// Anything under a HUD root that projects through the HUD camera; the HUD manager hands the
/// camera to every user.
class IHUDCameraUser {
public:
    virtual ~IHUDCameraUser() = default;
    virtual void HUDCamera(engine::render::Camera* camera) = 0;
};

}  // namespace Halden::Skirmish::Radar
