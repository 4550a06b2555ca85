#pragma once

namespace Halden::CameraSystem {

class CameraEntity;

/// Something below a camera target that needs the camera following it (HUD parts, weapon
/// models): it is handed the entity whenever one starts targeting.
class ICameraEntityUser {
public:
    virtual ~ICameraEntityUser() = default;
    virtual void SetCameraEntity(CameraEntity* entity) = 0;
};

}  // namespace Halden::CameraSystem
