/*
 * Works out how many pixels a canvas unit covers on the current screen and, from that, the canvas
 * size in units.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Screen.h"

namespace engine::ui {

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float logWidth = std::log2(w / referenceResolution.x);
    const float logHeight = std::log2(h / referenceResolution.y);
    const float match = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms lets opposite ratios cancel: twice the reference width and half its
    // height at match 0.5 give 2^(1 + (-1 - 1) * 0.5) = 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::size() const {
    return glm::vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) /
           scaleFactor();
}

void Canvas::describe(Schema<Canvas>& s) {
    s.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace engine::ui
