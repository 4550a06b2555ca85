/*
 * Gates a camera controller's per-frame work and keeps it tied to one camera entity. The entity
 * calls SetCamera once, then OnCameraTargetChanged for each new target, which initialises the
 * controller, chooses a view and may enable it. The physics, frame and late hooks of derived
 * classes run only while canStep holds.
 */
#include "camera/CameraController.h"

#include "camera/CameraEntity.h"
#include "camera/CameraTarget.h"
#include "camera/CameraView.h"
#include "camera/CameraViewTarget.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::CameraSystem {

engine::Node* CameraController::rig() const {
    return cameraEntity ? cameraEntity->node() : nullptr;
}

bool CameraController::canStep() const {
    return controllerEnabled && cameraEntity && cameraEntity->GetCameraTarget();
}

// Drops the old subscription first, so the controller listens to one entity at most. Passing null
// only detaches.
void CameraController::SetCamera(CameraEntity* entity) {
    if (cameraEntity)
        cameraEntity->onCameraViewTargetChanged.remove(this, &CameraController::OnCameraViewTargetChanged);
    cameraEntity = engine::Ref<CameraEntity>(entity);
    if (entity) entity->onCameraViewTargetChanged.add(this, &CameraController::OnCameraViewTargetChanged);
}

// A request made before initialisation is dropped, not remembered, so it has to be repeated
// afterwards.
void CameraController::SetControllerEnabled(bool enabled) {
    controllerEnabled = enabled && initialized;
}

void CameraController::OnCameraTargetChanged(CameraTarget* target, bool startController) {
    // Both flags are cleared before Initialize runs, so a null or rejected target leaves the
    // controller off.
    SetControllerEnabled(false);
    initialized = false;
    if (!target || !Initialize(target)) return;
    initialized = true;
    if (cameraEntity) {
        // An explicit starting view wins over the target's first anchor.
        if (startingView) {
            cameraEntity->SetView(startingView);
        } else if (defaultToFirstAvailableView && !target->CameraViewTargets().empty() &&
                   target->CameraViewTargets().front()) {
            cameraEntity->SetView(target->CameraViewTargets().front()->cameraView);
        }
    }
    if (startController) SetControllerEnabled(true);
}

bool CameraController::Initialize(CameraTarget*) {
    return true;
}

// Moves the position only; rotation is left alone. RigPlaced then restarts interpolation, so the
// jump is not smoothed.
void CameraController::OnCameraViewTargetChanged(CameraViewTarget* anchor) {
    if (!anchor || !rig()) return;
    rig()->setPosition(anchor->node()->position());
    cameraEntity->RigPlaced();
}

void CameraController::physicsStep() {
    if (canStep()) CameraControllerPhysicsStep();
}

void CameraController::update() {
    if (canStep()) CameraControllerFrameStep();
}

void CameraController::afterUpdate() {
    if (canStep()) CameraControllerLateStep();
}

// Unsubscribes so that the entity cannot call a destroyed controller.
void CameraController::onDestroy() {
    if (cameraEntity)
        cameraEntity->onCameraViewTargetChanged.remove(this, &CameraController::OnCameraViewTargetChanged);
}

void CameraController::describe(engine::Schema<CameraController>& s) {
    s.field("cameraEntity", &CameraController::cameraEntity)
        .field("startingView", &CameraController::startingView)
        .field("defaultToFirstAvailableView", &CameraController::defaultToFirstAvailableView)
        .field("controllerEnabled", &CameraController::controllerEnabled)
        .field("initialized", &CameraController::initialized);
}

}  // namespace Halden::CameraSystem
