#pragma once
#include <array>
#include <glm/glm.hpp>

#include "hud/HUDRect.h"

namespace engine::render {
class Camera;
}

namespace Halden::Skirmish::Radar {

class Trackable;

/// Projection helpers of the target boxes. Viewport positions are centred on the screen
/// centre (-0.5 … 0.5) when asked; z is the depth in front of the camera, negative behind it.
struct HUDTargetBoxesFunctions {
    /// A point behind the camera is mirrored in front before projecting, so its x and y show the
    /// side it lies on; its z comes back negative. `clampToScreenBorder` has no effect.
    static glm::vec3 GetViewportPosition(const glm::vec3& worldPosition, const engine::render::Camera& camera,
                                         bool centered, bool clampToScreenBorder = false);
    /// Projected extent of the trackable's tracking bounds, at most the rectangle's size.
    static glm::vec2 GetViewportSize(const Trackable& trackable, std::array<glm::vec3, 8>& corners,
                                     const engine::render::Camera& camera, const HUDRect& rect);
    /// Puts an off-screen point on the rectangle's border along the line from the centre;
    /// `angle` (degrees) is the direction of the returned point.
    static glm::vec3 ClampToBorder(const glm::vec3& position, const HUDRect& rect, float& angle);
    /// A viewport size as a world-space size at distance `d` for a world-space canvas.
    static glm::vec2 GetWorldSpaceSize(const glm::vec2& size, float d, const engine::render::Camera& camera,
                                       float worldSpaceScaleCoefficient);
};

}  // namespace Halden::Skirmish::Radar
