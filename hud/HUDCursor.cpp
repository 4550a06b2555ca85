/*
 * Draws the aim cursor and a line from the screen centre to it, both derived afresh from one
 * pointer position in screen pixels. After each update the pointer is taken from the followed
 * rect, if there is one, or from the last SetPointerPosition. It is then mapped either to canvas
 * coordinates or, without a canvas, to points in front of the camera. In both modes the line is an
 * object placed at the midpoint, turned and stretched to span the two ends.
 */
#include "hud/HUDCursor.h"

#include <cmath>

#include "engine/content/Schema.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "hud/CanvasPoint.h"

namespace Halden::Skirmish {
namespace {

glm::vec2 screenSize() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

}  // namespace

void HUDCursor::SetPointerPosition(const glm::vec2& screenPixels) {
    pointer_ = screenPixels;
    hasPointer_ = true;
}

glm::vec2 HUDCursor::PointerPosition() const {
    return hasPointer_ ? pointer_ : screenSize() * 0.5f;
}

void HUDCursor::onCreate() {
    if (!canvas) canvas = node()->getComponentInParent<engine::ui::Canvas>();
    // Needs the canvas found by the step before it.
    if (!canvasRectTransform && canvas)
        canvasRectTransform = canvas->node()->getComponent<engine::ui::RectTransform>();
}

void HUDCursor::afterUpdate() {
    // While time is stopped the cursor and line stay where they were last drawn.
    if (std::abs(engine::Time::timeScale()) < 1e-6f) return;
    // A followed rect overwrites whatever the aim input wrote this frame, and PointerPosition then
    // returns its centre too.
    if (const engine::ui::RectTransform* followed = pointerFollows.get())
        SetPointerPosition(followed->screenQuad().centre);
    const glm::vec2 pointer = PointerPosition();
    if (canvas) {
        placeOnCanvas(pointer);
    } else {
        placeInWorld(pointer);
    }
}

void HUDCursor::placeOnCanvas(const glm::vec2& pointer) {
    if (!cursorRectTransform) return;
    const glm::vec2 cursor = Radar::canvasPointFromPixel(*canvas, pointer);
    cursorRectTransform->anchoredPosition = cursor;
    if (!lineRectTransform) return;
    // The screen centre is the canvas centre only while no banner squeezes the canvas.
    const glm::vec2 centre = Radar::canvasPointFromPixel(*canvas, screenSize() * 0.5f);
    const glm::vec2 mid = 0.5f * (cursor + centre);
    lineRectTransform->anchoredPosition = mid;
    // An offset of (-100, 100) gives atan(-1), so -45 degrees. A zero x would divide by zero, so
    // it is taken as vertical, or as 0 when the cursor is at the centre.
    const glm::vec2 d = cursor - centre;
    // atan(y / x) keeps the angle within ±90°: a line has no head, so either direction draws the same.
    const float angle = d.x != 0.0f ? glm::degrees(std::atan(d.y / d.x)) : (d.y != 0.0f ? 90.0f : 0.0f);
    lineRectTransform->node()->setLocalEulerAngles(glm::vec3(0.0f, 0.0f, angle));
    const float scaleX = lineRectTransform->node()->localScale().x;
    // The node's own scale stretches the rect as well, so it is divided out: for a cursor 500
    // units from the centre and an x scale of 2, the width becomes 250.
    lineRectTransform->sizeDelta.x = 2.0f * glm::distance(cursor, mid) / (scaleX != 0.0f ? scaleX : 1.0f);
}

void HUDCursor::placeInWorld(const glm::vec2& pointer) {
    engine::render::Camera* camera = m_Camera.get();
    if (!camera || !cursorTransform) return;
    const engine::Node& eye = *camera->node();
    const engine::render::Ray ray = camera->screenPointToRay(pointer);
    const engine::render::Ray centreRay = camera->screenPointToRay(screenSize() * 0.5f);
    // Both ends lie at the same distance from the eye, which makes the direction from their
    // midpoint to the eye perpendicular to the line.
    const glm::vec3 cursor = eye.position() + ray.direction * worldSpaceDistanceFromCamera;
    const glm::vec3 centre = eye.position() + centreRay.direction * worldSpaceDistanceFromCamera;
    cursorTransform->setPosition(cursor);
    cursorTransform->setRotation(engine::lookRotation(glm::normalize(cursor - eye.position()), eye.up()));
    if (!lineTransform) return;
    const glm::vec3 mid = 0.5f * (cursor + centre);
    lineTransform->setPosition(mid);
    const glm::vec3 toCursor = cursor - mid;
    // This up vector is perpendicular to the line, so the rotation below leaves the node's x axis
    // along it. With the cursor at the centre there is no line direction, and the camera's right
    // stands in to avoid normalizing a zero vector.
    const glm::vec3 up =
        glm::cross(eye.forward(), glm::length(toCursor) > 0.0f ? glm::normalize(toCursor) : eye.right());
    const glm::vec3 toCamera = eye.position() - mid;
    if (glm::length(up) > 1e-6f)
        lineTransform->setRotation(engine::lookRotation(glm::normalize(toCamera), glm::normalize(up)));
    // A node has no width of its own: its x scale is the line's length.
    glm::vec3 s = lineTransform->localScale();
    // Only x is replaced, so the line keeps its thickness.
    s.x = 2.0f * glm::distance(cursor, mid);
    lineTransform->setLocalScale(s);
}

void HUDCursor::describe(engine::Schema<HUDCursor>& s) {
    s.field("m_Camera", &HUDCursor::m_Camera)
        .field("canvas", &HUDCursor::canvas)
        .field("cursorRectTransform", &HUDCursor::cursorRectTransform)
        .field("lineRectTransform", &HUDCursor::lineRectTransform)
        .field("cursorTransform", &HUDCursor::cursorTransform)
        .field("lineTransform", &HUDCursor::lineTransform)
        .field("worldSpaceDistanceFromCamera", &HUDCursor::worldSpaceDistanceFromCamera)
        .field("pointerFollows", &HUDCursor::pointerFollows);
}

}  // namespace Halden::Skirmish
