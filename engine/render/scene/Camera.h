#pragma once
// A camera on a node: looks along the node's forward (+z) axis with a perspective projection.
// Cameras draw by increasing depth into their viewport rect.

#include <glm/glm.hpp>

#include "engine/content/Schema.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/render/CameraMath.h"

namespace engine::render {

class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60.0f;  ///< vertical, degrees, up to a 16:9 aspect (see fieldOfViewForAspect)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  ///< normalised viewport x, y, width, height
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    /// The first enabled camera tagged "MainCamera" in the running scenes, or nullptr.
    static Camera* main();

    glm::mat4 view() const;
    glm::mat4 projection() const;
    /// Viewport in screen pixels.
    Rect pixelRect() const;
    float aspect() const;
    /// Screen pixels (origin bottom-left) and, in z, the distance in front of the camera.
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    /// A ray from the camera through a screen point (pixels).
    Ray screenPointToRay(const glm::vec2& screen) const;

    void onEnable() override { live_.join(*this); }
    void onDisable() override { live_.leave(); }

    static void describe(Schema<Camera>& s);

private:
    LiveEntry<Camera> live_;
};

}  // namespace engine::render
