#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
namespace render {
class Camera;
}
}  // namespace engine

namespace Halden::CameraSystem {

class CameraEntity;
class CameraView;
class CameraViewTarget;

/// Whether a secondary camera copies the main camera's field of view in one view.
struct SecondaryCameraViewSettings {
    CameraView* view = nullptr;
    bool copyFieldOfView = false;

    static void describe(engine::Schema<SecondaryCameraViewSettings>& s);
};

/// A camera that follows the main camera's field of view in the views that ask for it (a weapon
/// overlay camera, a HUD camera).
class SecondaryCamera : public engine::Component {
public:
    engine::Ref<CameraEntity> cameraEntity;
    std::vector<SecondaryCameraViewSettings> viewSettings;
    engine::Ref<engine::render::Camera> m_Camera;

    /// Finds its own camera.
    void onCreate() override;
    /// Records the entity and listens to its anchor changes.
    void SetCameraEntity(CameraEntity* entity);
    bool CopiesFieldOfView(const CameraView* view) const;
    void SetFieldOfView(float degrees);
    /// On a view change, takes the main camera's field of view if this view asks for it.
    void OnCameraViewTargetChanged(CameraViewTarget* anchor);
    void onDestroy() override;

    static void describe(engine::Schema<SecondaryCamera>& s);
};

}  // namespace Halden::CameraSystem
