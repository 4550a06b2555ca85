#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
namespace render {
class Camera;
}
}  // namespace engine

namespace Halden::CameraSystem {

class CameraController;
class CameraTarget;
class CameraView;
class CameraViewTarget;
class SecondaryCamera;

/// The camera rig: follows one camera target through one of its views, moved by the
/// controllers below it. The rig is this component's node; the main camera is usually a child.
/// The controllers move the rig in physics steps, after bodies the physics moves; frames between
/// steps show the rig between its last two step poses, as they show those bodies, so the view
/// moves every frame with what it follows.
class CameraEntity : public engine::Component {
public:
    engine::Ref<CameraTarget> startingCameraTarget;
    engine::Ref<CameraTarget> cameraTarget;
    engine::Ref<engine::render::Camera> mainCamera;
    std::vector<engine::Ref<SecondaryCamera>> secondaryCameras;
    float defaultFieldOfView = 60.0f;
    std::vector<engine::Ref<CameraController>> cameraControllers;
    bool controllersEnabled = true;
    engine::Ref<CameraViewTarget> currentViewTarget;
    bool hasCameraViewTarget = false;
    engine::Event<CameraTarget*> onCameraTargetChanged;
    engine::Event<CameraViewTarget*> onCameraViewTargetChanged;

    CameraTarget* GetCameraTarget() const;
    engine::render::Camera* MainCamera() const;
    const std::vector<engine::Ref<SecondaryCamera>>& SecondaryCameras() const { return secondaryCameras; }
    float DefaultFieldOfView() const { return defaultFieldOfView; }
    CameraViewTarget* CurrentViewTarget() const;
    bool HasCameraViewTarget() const;
    /// The current anchor's view, or none.
    CameraView* CurrentView() const;

    virtual bool ControllersEnabled() const { return controllersEnabled; }
    /// Switches every controller on or off.
    virtual void ControllersEnabled(bool enabled);
    /// Main camera: the first camera below the rig, else the scene's main camera.
    void reset() override;
    /// Records the field of view, collects the controllers (warning when there are none) and
    /// introduces the entity to them and to the secondary cameras. Gives the rig an
    /// InterpolatedNode when it has none.
    void onCreate() override;
    /// Follows the starting target.
    void onStart() override;
    virtual void SetCameraTarget(CameraTarget* target);
    /// Moves the current anchor one step forward or back through the target's anchors, wrapping.
    virtual void CycleCameraView(bool forward);
    virtual void SetCameraViewTarget(CameraViewTarget* anchor);
    /// Makes the first anchor serving `view` current (the first anchor, with a warning, if none does).
    virtual void SetView(CameraView* view);
    /// The main camera's field of view, copied to secondary cameras that ask for it in this view.
    void SetFieldOfView(float degrees);
    /// The rig was put somewhere rather than moved there (a snap to a view, a cut): frames show it
    /// there without gliding from where it was.
    void RigPlaced();

    static void describe(engine::Schema<CameraEntity>& s);

private:
    void detachRig();
};

}  // namespace Halden::CameraSystem
