/*
 * Turns world positions and bounds into the viewport values target boxes are placed with.
 * GetViewportPosition projects one point and keeps "in front" or "behind" in the sign of z;
 * GetViewportSize runs it over the corners of a target's bounds, and ClampToBorder reads that sign
 * when deciding whether a point stays where it is. No state is kept between calls.
 */
#include "hud/HUDTargetBoxesFunctions.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/scene/Camera.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish::Radar {
namespace {

bool approximatelyZero(float v) {
    return std::abs(v) < 1e-6f;
}

}  // namespace

glm::vec3 HUDTargetBoxesFunctions::GetViewportPosition(const glm::vec3& worldPosition,
                                                       const engine::render::Camera& camera, bool centered,
                                                       bool /*clampToScreenBorder*/) {
    const engine::Node& eye = *camera.node();
    glm::vec3 local = eye.inverseTransformPoint(worldPosition);
    // A point at local z -20 is projected from z 20 and gets its sign back at the end. Without the
    // mirroring, the perspective divide by a negative depth would flip x and y.
    const float sign = local.z < 0.0f ? -1.0f : 1.0f;
    local.z = std::abs(local.z);
    const glm::vec3 mirrored = eye.transformPoint(local);
    glm::vec3 v = engine::render::worldToViewport(camera.view(), camera.projection(), mirrored);
    if (centered) {
        v.x -= 0.5f;
        v.y -= 0.5f;
    }
    v.z *= sign;
    return v;
}

glm::vec2 HUDTargetBoxesFunctions::GetViewportSize(const Trackable& trackable,
                                                   std::array<glm::vec3, 8>& corners,
                                                   const engine::render::Camera& camera,
                                                   const HUDRect& rect) {
    const glm::vec3 c = trackable.trackingBounds.center;
    const glm::vec3 e = trackable.trackingBounds.extents();
    const engine::Node& n = *trackable.node();
    int i = 0;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sy : {-1.0f, 1.0f}) {
            // Fills the caller's array in a fixed order, z changing fastest: index 5 is +x, -y,
            // +z.
            for (float sz : {-1.0f, 1.0f})
                corners[i++] = n.transformPoint(c + glm::vec3(sx * e.x, sy * e.y, sz * e.z));
        }
    }
    glm::vec2 lo(0.0f), hi(0.0f);
    for (int k = 0; k < 8; ++k) {
        const glm::vec2 p(GetViewportPosition(corners[k], camera, true));
        // The first corner seeds both limits; starting from the zeros would stretch the box to the
        // screen centre.
        lo = k == 0 ? p : glm::min(lo, p);
        hi = k == 0 ? p : glm::max(hi, p);
    }
    return {std::min(hi.x - lo.x, rect.width()), std::min(hi.y - lo.y, rect.height())};
}

glm::vec3 HUDTargetBoxesFunctions::ClampToBorder(const glm::vec3& position, const HUDRect& rect,
                                                 float& angle) {
    glm::vec3 p = position;
    // A point behind the camera goes on to the border even when its x and y lie inside the
    // rectangle.
    if (rect.contains(glm::vec2(p)) && p.z > 0.0f) {
        angle = glm::degrees(std::atan2(p.y, p.x));
        return p;
    }
    const float slope = p.x != 0.0f ? p.y / p.x : 0.0f;
    const float ratio = rect.width() != 0.0f ? rect.height() / rect.width() : 0.0f;
    // A point straight above or below the centre leaves through the top or the bottom; taking
    // its slope as 0 would send it through a side, scaled out to infinity.
    const bool vertical = approximatelyZero(p.x) && !approximatelyZero(p.y);
    float factor;
    // With rect.max() at (0.4, 0.3) the ratio is 0.75. A point at (0.8, 0.2) has slope 0.25, so it
    // leaves through the side, and factor 0.5 puts it at (0.4, 0.1). Using max() as the half size
    // needs a rectangle centred on the origin.
    if (!vertical && std::abs(slope) < ratio) {
        factor = rect.max().x / (approximatelyZero(p.x) ? 0.00001f : std::abs(p.x));
    } else {
        factor = rect.max().y / (approximatelyZero(p.y) ? 0.00001f : std::abs(p.y));
    }
    p *= factor;
    p.z = 0.0f;
    angle = glm::degrees(std::atan2(p.y, p.x));
    return p;
}

glm::vec2 HUDTargetBoxesFunctions::GetWorldSpaceSize(const glm::vec2& size, float d,
                                                     const engine::render::Camera& camera,
                                                     float worldSpaceScaleCoefficient) {
    // Height of the view at distance d; the width follows from the aspect ratio. The later 1/d
    // needs a nonzero d.
    const float h = 2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f) * d;
    const glm::vec2 world(size.x * h * camera.aspect(), size.y * h);
    return world * (1.0f / d) / worldSpaceScaleCoefficient;
}

}  // namespace Halden::Skirmish::Radar
