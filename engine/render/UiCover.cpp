#include "engine/render/UiCover.h"

#include <cmath>

namespace engine::render {

bool quadCoversTarget(const UiQuad& quad, glm::ivec2 target) {
    // A texture may hold transparent pixels; only plain colour is known to be solid.
    if (quad.texture || quad.colour.a < 1.0f) return false;
    if (std::fmod(quad.rotation, 360.0f) != 0.0f) return false;
    const Rect& r = quad.rect;
    return r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= static_cast<float>(target.x) &&
           r.y + r.height >= static_cast<float>(target.y);
}

bool uiHidesScene(const std::vector<UiQuad>& ui, glm::ivec2 target) {
    if (target.x <= 0 || target.y <= 0) return false;
    for (const UiQuad& q : ui)
        if (quadCoversTarget(q, target)) return true;
    return false;
}

}  // namespace engine::render
