#include "aiming/ReticuleController.h"

#include "aiming/RaycastAim.h"
#include "camera/CameraEntity.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/render/CameraMath.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Halden::Skirmish::Mechs {

namespace {
/// The canvas rect in the units its children are laid out in: a canvas root measures the
/// screen in its own scaled units.
glm::vec2 canvasUnits(const engine::ui::RectTransform& rect) {
    if (const auto* root = rect.node()->getComponent<engine::ui::Canvas>()) return root->size();
    return rect.size();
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
    const glm::vec2 size = canvasUnits(*canvas);
    mark->anchoredPosition = glm::vec2((v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y);
}

void ReticuleController::describe(engine::Schema<ReticuleController>& s) {
    using C = ReticuleController;
    s.field("raycastAim", &C::raycastAim)
        .field("reticule", &C::reticule)
        .field("m_Camera", &C::m_Camera)
        .field("canvas", &C::canvas);
}

}  // namespace Halden::Skirmish::Mechs
