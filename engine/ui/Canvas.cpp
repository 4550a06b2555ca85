/*
 * Turns the screen size and the shared safe-area insets into a canvas's scale, origin and size.
 * size() divides by the factor that layout code multiplies by to get back to pixels, so the two
 * must stay in step.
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
    // Blending logs lets opposite deviations cancel: twice the reference width and half its height
    // give 1 and -1, so a match of 0.5 yields a scale of 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

SafeAreaInsets Canvas::insets() const {
    if (ignoreSafeArea) return {};
    const float h = static_cast<float>(Screen::height());
    SafeAreaInsets in{glm::clamp(safeArea_.bottom, 0.0f, h), glm::clamp(safeArea_.top, 0.0f, h)};
    // Never less than half the screen: a misplaced banner must not squeeze the UI to nothing.
    const float covered = in.bottom + in.top;
    if (covered > h * 0.5f) {
        // One ratio shrinks both strips: insets of 600 and 200 on a height of 1000 become 375 and
        // 125.
        const float keep = h * 0.5f / covered;
        in.bottom *= keep;
        in.top *= keep;
    }
    return in;
}

glm::vec2 Canvas::screenOrigin() const {
    return {0.0f, insets().bottom};
}

glm::vec2 Canvas::size() const {
    const SafeAreaInsets in = insets();
    return glm::vec2(static_cast<float>(Screen::width()),
                     static_cast<float>(Screen::height()) - in.bottom - in.top) /
           scaleFactor();
}

void Canvas::describe(Schema<Canvas>& s) {
    s.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("ignoreSafeArea", &Canvas::ignoreSafeArea);
}

}  // namespace engine::ui
