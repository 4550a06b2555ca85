/*
 * Places listed children under listed parents for each camera view, snapping them to the parent's
 * origin. It is driven like CameraViewParenter, by a starting view and then the camera entity's
 * anchor changes, but the settings are grouped by view instead of by moved object. Nothing is
 * undone when a view ends; a child stays put until another view lists it.
 */
#include "camera/CameraViewParentingManager.h"

#include "camera/CameraEntity.h"
#include "camera/CameraView.h"
#include "camera/CameraViewTarget.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::CameraSystem {

void ViewSetting::describe(engine::Schema<ViewSetting>& s) {
    s.field("child", &ViewSetting::child)
        .field("parent", &ViewSetting::parent)
        .field("resetScale", &ViewSetting::resetScale);
}

void ViewSettings::describe(engine::Schema<ViewSettings>& s) {
    s.field("cameraView", &ViewSettings::cameraView).field("viewSettings", &ViewSettings::viewSettings);
}

void CameraViewParentingManager::onCreate() {
    if (startingView) ApplyView(startingView);
    if (cameraEntity)
        cameraEntity->onCameraViewTargetChanged.add(this,
                                                    &CameraViewParentingManager::OnCameraViewTargetChanged);
}

void CameraViewParentingManager::onDestroy() {
    if (cameraEntity)
        cameraEntity->onCameraViewTargetChanged.remove(
            this, &CameraViewParentingManager::OnCameraViewTargetChanged);
}

void CameraViewParentingManager::OnCameraViewTargetChanged(CameraViewTarget* anchor) {
    if (anchor) ApplyView(anchor->cameraView);
}

void CameraViewParentingManager::ApplyView(const CameraView* view) {
    for (const ViewSettings& entry : viewSettings) {
        // The scan continues after a match, so several entries for the same view all apply, in
        // list order.
        if (entry.cameraView != view) continue;
        for (const ViewSetting& s : entry.viewSettings) {
            if (!s.child) continue;
            // An unset parent is passed on as null. The local pose is reset after this call so
            // that it is relative to the new parent.
            s.child->setParent(s.parent.get(), false);
            s.child->setLocalPosition(glm::vec3(0.0f));
            // glm's constructor takes w first, so this is the identity rotation.
            s.child->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (s.resetScale) s.child->setLocalScale(glm::vec3(1.0f));
        }
    }
}

void CameraViewParentingManager::describe(engine::Schema<CameraViewParentingManager>& s) {
    s.field("cameraEntity", &CameraViewParentingManager::cameraEntity)
        .field("startingView", &CameraViewParentingManager::startingView)
        .field("viewSettings", &CameraViewParentingManager::viewSettings);
}

}  // namespace Halden::CameraSystem
