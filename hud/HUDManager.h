#pragma once
#include <vector>

#include "camera/ICameraEntityUser.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine
namespace engine::render {
class Camera;
}

namespace Halden::Skirmish {
class HUDComponent;
}

namespace Halden::Skirmish::Radar {

class IHUDCameraUser;

/// The root of a HUD: switches its components on and off together, redraws them after every
/// frame, hands them the camera to project through, and switches off when its vehicle dies.
class HUDManager : public engine::Component, public CameraSystem::ICameraEntityUser {
public:
    std::vector<engine::Ref<HUDComponent>> hudComponents;
    bool activated = false;
    bool activateOnStart = true;
    /// Everything below the root that takes the HUD camera (components, cursors).
    std::vector<engine::Ref<engine::Component>> m_HUDCameraUsers;

    void ActivateHUD();
    void DeactivateHUD();
    void SetHUDCamera(engine::render::Camera* camera);
    /// A camera entity started following the vehicle: its main camera becomes the HUD camera.
    void SetCameraEntity(CameraSystem::CameraEntity* entity) override;

    /// Collects the components and camera users of its active subtree and follows the
    /// destruction of the vehicle it belongs to (on its object or above it).
    void onCreate() override;
    void onStart() override;
    /// Redraws every activated component, in list order.
    void afterUpdate() override;

    static void describe(engine::Schema<HUDManager>& s);
};

}  // namespace Halden::Skirmish::Radar
