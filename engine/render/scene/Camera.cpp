/*
 * Supplies a camera's matrices and screen conversions and finds the main camera. Nothing is
 * cached: the conversions rebuild view, projection and viewport on each call, so changes to the
 * node, the fields or the screen size take effect at once. Enabling and disabling a camera joins
 * it to and removes it from the live list that main() searches.
 */
#include "engine/render/scene/Camera.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneOrder.h"
#include "engine/core/Screen.h"

namespace engine::render {

Camera* Camera::main() {
    Runtime* rt = Runtime::current();
    if (!rt) return nullptr;
    // The first in scene order, as a walk of the scene would find it.
    Camera* found = nullptr;
    LiveList<Camera>::forEachIn(*rt, [&](Camera& c) {
        if (!c.node()->compareTag("MainCamera")) return;
        // The list need not be in scene order, so every tagged camera is compared with the best so
        // far instead of stopping at the first match.
        if (!found || precedesInScene(*c.node(), *found->node())) found = &c;
    });
    return found;
}

Rect Camera::pixelRect() const {
    return pixelViewport(
        Rect{rect.x, rect.y, rect.z, rect.w},
        glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A viewport without height falls back to a square aspect, avoiding a division by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::view() const {
    return viewMatrix(node()->position(), node()->rotation());
}

glm::mat4 Camera::projection() const {
    // The same aspect adjusts the field of view and shapes the projection, so the two agree.
    const float a = aspect();
    return perspective(fieldOfViewForAspect(fieldOfView, a), a, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    return worldToScreen(view(), projection(), pixelRect(), world);
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
    return screenToRay(view(), projection(), pixelRect(), screen);
}

void Camera::describe(Schema<Camera>& s) {
    s.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("cullingMask", &Camera::cullingMask);
}

}  // namespace engine::render
