/*
 * Connects a camera rig to the target it follows and to the anchor it views from. Creation gathers
 * the controllers below the node, and start applies the initial target. Setting a target
 * re-initialises every controller, and those may call back into SetView, which ends in
 * SetCameraViewTarget. That one parents or frees the rig and then tells the listeners. Whatever
 * moves the rig abruptly should finish with RigPlaced.
 */
#include "camera/CameraEntity.h"

#include "camera/CameraController.h"
#include "camera/CameraTarget.h"
#include "camera/CameraView.h"
#include "camera/CameraViewTarget.h"
#include "camera/SecondaryCamera.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/InterpolatedNode.h"
#include "engine/render/scene/Camera.h"

namespace Halden::CameraSystem {

engine::render::Camera* CameraEntity::MainCamera() const {
    return mainCamera.get();
}

CameraTarget* CameraEntity::GetCameraTarget() const {
    return cameraTarget.get();
}

CameraViewTarget* CameraEntity::CurrentViewTarget() const {
    return currentViewTarget.get();
}

// The flag is not cleared once an anchor has been chosen, so the reference is tested as well.
bool CameraEntity::HasCameraViewTarget() const {
    return hasCameraViewTarget && currentViewTarget;
}

CameraView* CameraEntity::CurrentView() const {
    return HasCameraViewTarget() ? currentViewTarget->cameraView : nullptr;
}

// Enabling is only a request: a controller that is not initialised for the current target stays
// off.
void CameraEntity::ControllersEnabled(bool enabled) {
    controllersEnabled = enabled;
    for (const auto& c : cameraControllers) {
        if (c) c->SetControllerEnabled(enabled);
    }
}

// A camera in the rig's own hierarchy takes precedence over the scene's main camera.
void CameraEntity::reset() {
    if (auto* own = node()->getComponentInChildren<engine::render::Camera>(true)) {
        mainCamera = engine::Ref<engine::render::Camera>(own);
    } else {
        mainCamera = engine::Ref<engine::render::Camera>(engine::render::Camera::main());
    }
}

void CameraEntity::onCreate() {
    // RigPlaced looks this component up to restart it, so it is added when absent.
    if (!node()->getComponent<engine::InterpolatedNode>()) node()->addComponent<engine::InterpolatedNode>();
    if (!mainCamera) reset();
    // Read after the lookup above, so the default is the camera's own value before anything
    // changes it.
    if (mainCamera) defaultFieldOfView = mainCamera->fieldOfView;

    std::vector<CameraController*> controllers;
    node()->getComponentsInChildren(controllers, true);
    cameraControllers.assign(controllers.begin(), controllers.end());
    if (cameraControllers.empty()) {
        engine::log::warn(
            "No camera controllers found in this camera's hierarchy, it will do nothing. Please add one "
            "or more controllers to enable camera behaviour.");
    }
    // The controllers need the entity before any target arrives, because they select views through
    // it.
    for (CameraController* c : controllers)
        c->SetCamera(this);
    for (const auto& s : secondaryCameras) {
        if (s) s->SetCameraEntity(this);
    }
}

void CameraEntity::onStart() {
    if (startingCameraTarget) SetCameraTarget(startingCameraTarget.get());
}

// A rig that is already a root returns early, which leaves its interpolation running undisturbed.
void CameraEntity::detachRig() {
    if (!node()->parent()) return;
    node()->setParent(nullptr, true);
    RigPlaced();
}

void CameraEntity::RigPlaced() {
    if (auto* interpolated = node()->getComponent<engine::InterpolatedNode>()) interpolated->restart();
}

// Setting the current target again does nothing. Null clears the target, leaves the controllers
// disabled and does not raise the change event.
void CameraEntity::SetCameraTarget(CameraTarget* target) {
    if (cameraTarget.get() == target) return;
    detachRig();
    // Stops every controller before the target is swapped, so none steps against a target it has
    // not been initialised for.
    for (const auto& c : cameraControllers) {
        if (c) c->SetControllerEnabled(false);
    }
    cameraTarget = engine::Ref<CameraTarget>(target);
    if (!target) return;

    target->SetCamera(this);
    if (target->CameraViewTargets().empty()) {
        engine::log::warn(
            "No Camera View Target components found in camera target object's hierarchy, please add one or "
            "more.");
    }
    bool anyInitialized = false;
    for (const auto& c : cameraControllers) {
        if (!c) continue;
        c->OnCameraTargetChanged(target, true);
        anyInitialized = anyInitialized || c->Initialized();
    }
    if (!anyInitialized) {
        engine::log::warn(
            "No compatible camera controllers found for target object, please add a compatible camera "
            "controller to this camera's hierarchy.");
    }
    // Raised last, so listeners find the controllers initialised and any starting view already
    // chosen.
    onCameraTargetChanged.invoke(target);
}

// Wraps at both ends. With three anchors, forward from 2 gives 3, which becomes 0, and back from 0
// gives -1, which becomes 2. With no current anchor the search leaves -1, so forward picks 0 and
// back gives -2, which becomes 2.
void CameraEntity::CycleCameraView(bool forward) {
    if (!cameraTarget) return;
    const auto& anchors = cameraTarget->CameraViewTargets();
    if (anchors.empty()) return;
    const int count = static_cast<int>(anchors.size());
    int index = -1;
    for (int i = 0; i < count; ++i) {
        if (HasCameraViewTarget() && anchors[static_cast<std::size_t>(i)] == currentViewTarget) index = i;
    }
    index += forward ? 1 : -1;
    if (index >= count) index = 0;
    if (index < 0) index = count - 1;
    SetCameraViewTarget(anchors[static_cast<std::size_t>(index)].get());
}

// The new anchor is stored before any event is raised, so a listener asking for the current view
// gets the new one.
void CameraEntity::SetCameraViewTarget(CameraViewTarget* anchor) {
    if (!anchor) return;
    currentViewTarget = engine::Ref<CameraViewTarget>(anchor);
    hasCameraViewTarget = true;
    if (anchor->parentCameraOnSelected) {
        node()->setParent(anchor->node(), false);
        // Zero offset and identity rotation (w comes first) put the rig exactly on the anchor,
        // whatever its pose was before.
        node()->setLocalPosition(glm::vec3(0.0f));
        node()->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        RigPlaced();
    } else {
        detachRig();
    }
    anchor->onSelected.invoke();
    // Comes after the parenting, because controllers respond by setting the rig's position, which
    // must apply to the final parent.
    onCameraViewTargetChanged.invoke(anchor);
}

// The first anchor carrying the requested view is used. If none does, the first anchor stands in
// with a warning, so the resulting view can differ from the one asked for.
void CameraEntity::SetView(CameraView* view) {
    if (!view || !cameraTarget) return;
    const auto& anchors = cameraTarget->CameraViewTargets();
    for (const auto& a : anchors) {
        if (a && a->cameraView == view) {
            SetCameraViewTarget(a.get());
            return;
        }
    }
    // An empty list or a null first entry leaves the current anchor unchanged.
    if (anchors.empty() || !anchors.front()) {
        engine::log::warn(
            "No CameraViewTarget found on the camera target object, camera will not work. Please add one or "
            "more CameraViewTarget components to the camera target object's hierarchy.");
        return;
    }
    CameraViewTarget* fallback = anchors.front().get();
    engine::log::warn("No CameraViewTarget found for Camera View type {}. Defaulting to {}", view->ID(),
                      fallback->cameraView ? fallback->cameraView->ID() : std::string());
    SetCameraViewTarget(fallback);
}

// Leaves defaultFieldOfView untouched, so the original value stays available. Secondary cameras
// decide for themselves whether to follow, based on the current view, which is null when there is
// no anchor.
void CameraEntity::SetFieldOfView(float degrees) {
    if (mainCamera) mainCamera->fieldOfView = degrees;
    CameraView* view = CurrentView();
    for (const auto& s : secondaryCameras) {
        if (s && s->CopiesFieldOfView(view)) s->SetFieldOfView(degrees);
    }
}

void CameraEntity::describe(engine::Schema<CameraEntity>& s) {
    s.field("startingCameraTarget", &CameraEntity::startingCameraTarget)
        .field("cameraTarget", &CameraEntity::cameraTarget)
        .field("mainCamera", &CameraEntity::mainCamera)
        .field("secondaryCameras", &CameraEntity::secondaryCameras)
        .field("defaultFieldOfView", &CameraEntity::defaultFieldOfView)
        .field("controllersEnabled", &CameraEntity::controllersEnabled)
        .event("onCameraTargetChanged", &CameraEntity::onCameraTargetChanged)
        .event("onCameraViewTargetChanged", &CameraEntity::onCameraViewTargetChanged)
        .operation("CycleCameraView", &CameraEntity::CycleCameraView)
        .operation("SetFieldOfView", &CameraEntity::SetFieldOfView);
}

}  // namespace Halden::CameraSystem
