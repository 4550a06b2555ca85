#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/scene/Camera.h"
#include "hud/IHUDCameraUser.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine
namespace engine::render {
class Camera;
}
namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace Halden::Skirmish {

/// The aiming cursor at the aim pointer and the line joining it to the screen centre, drawn
/// after every frame on a screen canvas, or in front of the camera without one.
class HUDCursor : public engine::Component, public Radar::IHUDCameraUser {
public:
    engine::Ref<engine::render::Camera> m_Camera;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::RectTransform> canvasRectTransform;
    engine::Ref<engine::ui::RectTransform> cursorRectTransform;
    engine::Ref<engine::ui::RectTransform> lineRectTransform;
    /// World-space mode: nodes placed in front of the camera instead of UI rects.
    engine::Ref<engine::Node> cursorTransform;
    engine::Ref<engine::Node> lineTransform;
    float worldSpaceDistanceFromCamera = 0.5f;
    /// When set, the pointer follows the centre of this rect on screen every frame (the aim
    /// point's crosshair), so the cursor and its line show where the guns point.
    engine::Ref<engine::ui::RectTransform> pointerFollows;

    void HUDCamera(engine::render::Camera* camera) override { m_Camera = camera; }
    /// The aim pointer in screen pixels (origin bottom-left); the aim input writes it every
    /// frame. Until it does, the cursor sits at the screen centre.
    void SetPointerPosition(const glm::vec2& screenPixels);
    glm::vec2 PointerPosition() const;

    /// Finds the canvas it sits on when none was set, and that canvas's rect.
    void onCreate() override;
    void afterUpdate() override;
    static void describe(engine::Schema<HUDCursor>& s);

private:
    void placeOnCanvas(const glm::vec2& pointer);
    void placeInWorld(const glm::vec2& pointer);
    glm::vec2 pointer_{0.0f};
    bool hasPointer_ = false;
};

}  // namespace Halden::Skirmish
