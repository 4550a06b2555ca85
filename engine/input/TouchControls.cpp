/*
 * Decides which on-screen control a new touch lands on and how far a stick is pushed. Rectangles
 * are tested in units of the safe area, while fixed sticks and deflections are worked out in
 * pixels. hitTest picks the control; for a stick, stickCenter then gives the centre from where the
 * touch began, and stickDeflectionFrom turns later positions into a vector. The insets are shared
 * by every instance and reach the geometry through safeArea.
 */
#include "engine/input/TouchControls.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine::input {
namespace {

// Edges count as inside, so a point on a border shared by two rectangles goes to whichever is
// tested first.
bool insideRect(glm::vec2 point, glm::vec2 min, glm::vec2 size) {
    return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
}

glm::vec2 stickCenterPixels(const TouchStick& stick, glm::vec2 screen) {
    glm::vec2 origin, size;
    TouchControls::safeArea(screen, origin, size);
    return origin + stick.center * size;
}
float stickRadiusPixels(const TouchStick& stick, glm::vec2 screen) {
    glm::vec2 origin, size;
    TouchControls::safeArea(screen, origin, size);
    return stick.radius * size.y;
}

}  // namespace

void TouchControls::safeArea(glm::vec2 screenSize, glm::vec2& origin, glm::vec2& size) {
    // Clamped as the canvases clamp theirs: at least half the screen stays usable.
    float bottom = glm::clamp(safeBottom_, 0.0f, screenSize.y),
          top = glm::clamp(safeTop_, 0.0f, screenSize.y);
    const float covered = bottom + top;
    if (covered > screenSize.y * 0.5f) {
        // Both strips shrink by one factor and keep their proportion: on a 1000 pixel high screen,
        // insets of 600 and 400 become 300 and 200, leaving 500.
        const float keep = screenSize.y * 0.5f / covered;
        bottom *= keep;
        top *= keep;
    }
    origin = {0.0f, bottom};
    size = {screenSize.x, screenSize.y - bottom - top};
}

TouchControlRef TouchControls::hitTest(glm::vec2 pixel, glm::vec2 screenSize) const {
    // An empty screen has no controls, and returning here keeps the division by the size below
    // away from zero.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return {};
    glm::vec2 origin, size;
    safeArea(screenSize, origin, size);
    const glm::vec2 normalised = (pixel - origin) / size;
    for (std::size_t i = 0; i < layout_.buttons.size(); ++i)
        if (insideRect(normalised, layout_.buttons[i].min, layout_.buttons[i].size))
            return {TouchControlRef::Kind::Button, static_cast<int>(i)};
    for (std::size_t i = 0; i < layout_.sticks.size(); ++i) {
        const TouchStick& stick = layout_.sticks[i];
        if (stick.floating) {
            if (insideRect(normalised, stick.zoneMin, stick.zoneSize))
                return {TouchControlRef::Kind::Stick, static_cast<int>(i)};
            continue;
        }
        // Tested in pixels because a circle would turn into an ellipse in normalised units. With
        // no insets on a 2000x1000 screen, the default stick is centred at (300, 250) with radius
        // 150.
        if (glm::distance(pixel, stickCenterPixels(stick, screenSize)) <=
            stickRadiusPixels(stick, screenSize))
            return {TouchControlRef::Kind::Stick, static_cast<int>(i)};
    }
    for (std::size_t i = 0; i < layout_.pads.size(); ++i)
        if (insideRect(normalised, layout_.pads[i].min, layout_.pads[i].size))
            return {TouchControlRef::Kind::Pad, static_cast<int>(i)};
    return {};
}

// Measures from the layout's centre even for a floating stick, whose touches need stickCenter and
// stickDeflectionFrom instead. `stick` must be a valid index, since it is not checked.
glm::vec2 TouchControls::stickDeflection(int stick, glm::vec2 pixel, glm::vec2 screenSize) const {
    const TouchStick& s = layout_.sticks[static_cast<std::size_t>(stick)];
    return stickDeflectionFrom(stick, stickCenterPixels(s, screenSize), pixel, screenSize);
}

glm::vec2 TouchControls::stickCenter(int stick, glm::vec2 beganPixel, glm::vec2 screenSize) const {
    const TouchStick& s = layout_.sticks[static_cast<std::size_t>(stick)];
    return s.floating ? beganPixel : stickCenterPixels(s, screenSize);
}

glm::vec2 TouchControls::stickDeflectionFrom(int stick, glm::vec2 centerPixel, glm::vec2 pixel,
                                             glm::vec2 screenSize) const {
    const TouchStick& s = layout_.sticks[static_cast<std::size_t>(stick)];
    const float radius = stickRadiusPixels(s, screenSize);
    if (radius <= 0.0f) return glm::vec2(0.0f);
    glm::vec2 offset = (pixel - centerPixel) / radius;
    const float length = glm::length(offset);
    // Only the length is cut, so the direction survives: an offset of (3, 4) becomes (0.6, 0.8).
    if (length > 1.0f) offset /= length;
    return offset;
}

}  // namespace engine::input
