#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::CameraSystem {

class CameraEntity;
class CameraTarget;
class CameraView;
class CameraViewTarget;

/// Base of every camera controller: a behaviour below a camera entity that moves the rig while
/// it is enabled and initialised for the entity's current target.
class CameraController : public engine::Component {
public:
    engine::Ref<CameraEntity> cameraEntity;
    CameraView* startingView = nullptr;
    bool defaultToFirstAvailableView = true;
    bool controllerEnabled = false;
    bool initialized = false;

    bool ControllerEnabled() const { return controllerEnabled; }
    bool Initialized() const { return initialized; }

    /// Records the entity and listens to its anchor changes.
    virtual void SetCamera(CameraEntity* entity);
    /// Enabled only while initialised for the current target.
    virtual void SetControllerEnabled(bool enabled);
    /// Re-initialises for `target`, picks the view and, when `startController`, enables itself.
    virtual void OnCameraTargetChanged(CameraTarget* target, bool startController);
    /// Whether this controller can drive `target`; the base accepts every target.
    virtual bool Initialize(CameraTarget* target);
    /// Snaps the rig to the new anchor's position.
    virtual void OnCameraViewTargetChanged(CameraViewTarget* anchor);
    virtual void CameraControllerPhysicsStep() {}
    void physicsStep() override;
    virtual void CameraControllerFrameStep() {}
    void update() override;
    virtual void CameraControllerLateStep() {}
    void afterUpdate() override;

    void onDestroy() override;

    static void describe(engine::Schema<CameraController>& s);

protected:
    /// The entity's rig node, or nullptr.
    engine::Node* rig() const;
    /// Enabled, with an entity that has a target.
    bool canStep() const;
};

}  // namespace Halden::CameraSystem
