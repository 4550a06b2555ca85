#include "aiming/ReticuleController.h"

#include "aiming/RaycastAim.h"
#include "camera/CameraEntity.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/CameraMath.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Halden::Skirmish::Mechs {

namespace {
/// A viewport point (0 … 1) as an anchored position under the centre of `rect`. A canvas root
/// lays out inside the screen's safe area (a banner may cover a strip), so the point goes through
/// the screen's pixels, where the canvas starts and its scale.
glm::vec2 anchoredFromViewport(const engine::ui::RectTransform& rect, glm::vec2 viewport) {
    if (const auto* root = rect.node()->getComponent<engine::ui::Canvas>()) {
        const glm::vec2 pixel = viewport * glm::vec2(static_cast<float>(engine::Screen::width()),
                                                     static_cast<float>(engine::Screen::height()));
        return (pixel - root->screenOrigin()) / root->scaleFactor() - 0.5f * root->size();
    }
    return (viewport - glm::vec2(0.5f)) * rect.size();
}
}  // namespace

void ReticuleController::SetCameraEntity(CameraSystem::CameraEntity* entity) {
    m_Camera = engine::Ref<engine::render::Camera>(entity ? entity->MainCamera() : nullptr);
}

void ReticuleController::afterUpdate() {
    const RaycastAim* aim = raycastAim.get();
    const engine::render::Camera* camera = m_Camera.get();
    engine::ui::RectTransform* mark = reticule.get();
    if (!aim || !camera || !mark || !canvas) return;
    const glm::vec3 v =
        engine::render::worldToViewport(camera->view(), camera->projection(), aim->AimPosition());
    if (v.z <= 0.0f) return;  // behind the camera: its mirrored screen point means nothing
    mark->anchoredPosition = anchoredFromViewport(*canvas, glm::vec2(v));
}

void ReticuleController::describe(engine::Schema<ReticuleController>& s) {
    using C = ReticuleController;
    s.field("raycastAim", &C::raycastAim)
        .field("reticule", &C::reticule)
        .field("m_Camera", &C::m_Camera)
        .field("canvas", &C::canvas);
}

}  // namespace Halden::Skirmish::Mechs
