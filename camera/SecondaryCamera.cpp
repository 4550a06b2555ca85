/*
 * Keeps a second camera's field of view in step with the main camera at view changes.
 * SetCameraEntity subscribes to the entity's anchor changes; each change looks up the new view in
 * the settings and copies the value if asked. The copy happens only at that moment, so a later
 * change to the main camera's field of view isn't carried over until the next anchor change.
 */
#include "camera/SecondaryCamera.h"

#include "camera/CameraEntity.h"
#include "camera/CameraView.h"
#include "camera/CameraViewTarget.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/render/scene/Camera.h"

namespace Halden::CameraSystem {

void SecondaryCameraViewSettings::describe(engine::Schema<SecondaryCameraViewSettings>& s) {
    s.field("view", &SecondaryCameraViewSettings::view)
        .field("copyFieldOfView", &SecondaryCameraViewSettings::copyFieldOfView);
}

void SecondaryCamera::onCreate() {
    m_Camera = engine::Ref<engine::render::Camera>(node()->getComponent<engine::render::Camera>());
}

void SecondaryCamera::SetCameraEntity(CameraEntity* entity) {
    // Leaves the old entity before the reference is overwritten, or its events would keep arriving
    // here. Passing the same entity again therefore removes and re-adds the one subscription.
    if (cameraEntity)
        cameraEntity->onCameraViewTargetChanged.remove(this, &SecondaryCamera::OnCameraViewTargetChanged);
    cameraEntity = engine::Ref<CameraEntity>(entity);
    if (entity) entity->onCameraViewTargetChanged.add(this, &SecondaryCamera::OnCameraViewTargetChanged);
}

bool SecondaryCamera::CopiesFieldOfView(const CameraView* view) const {
    if (!view) return false;
    for (const auto& s : viewSettings) {
        // The first entry for a view decides, even if a later duplicate says otherwise. Views
        // without an entry don't copy.
        if (s.view == view) return s.copyFieldOfView;
    }
    return false;
}

void SecondaryCamera::SetFieldOfView(float degrees) {
    if (m_Camera) m_Camera->fieldOfView = degrees;
}

void SecondaryCamera::OnCameraViewTargetChanged(CameraViewTarget* anchor) {
    if (!anchor || !cameraEntity || !cameraEntity->MainCamera()) return;
    if (CopiesFieldOfView(anchor->cameraView)) SetFieldOfView(cameraEntity->MainCamera()->fieldOfView);
}

void SecondaryCamera::onDestroy() {
    if (cameraEntity)
        cameraEntity->onCameraViewTargetChanged.remove(this, &SecondaryCamera::OnCameraViewTargetChanged);
}

void SecondaryCamera::describe(engine::Schema<SecondaryCamera>& s) {
    s.field("cameraEntity", &SecondaryCamera::cameraEntity)
        .field("viewSettings", &SecondaryCamera::viewSettings)
        .field("m_Camera", &SecondaryCamera::m_Camera);
}

}  // namespace Halden::CameraSystem
