#pragma once
// Root of a UI tree. Scales its content to the screen from a reference resolution (1920x1080 by
// default), matching width, height or a blend of both in log space.
//
// Content lays out inside the screen's safe area: the screen less the strips that something
// outside the UI covers at its bottom and top (ad banners). A canvas that draws those strips
// itself ignores the safe area.

#include <glm/glm.hpp>

#include "engine/content/Schema.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace engine::ui {

/// Screen pixels covered at the bottom and at the top of the screen.
struct SafeAreaInsets {
    float bottom = 0.0f;
    float top = 0.0f;
};

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    /// 0 = match width, 1 = match height.
    float matchWidthOrHeight = 0.5f;
    /// Canvases draw by increasing sorting order; ties in scene order.
    int sortingOrder = 0;
    /// Lays out over the whole screen, safe area or not.
    bool ignoreSafeArea = false;

    /// Screen pixels covered at the bottom and at the top, which content keeps clear of.
    static void setSafeAreaInsets(SafeAreaInsets insets) { safeArea_ = insets; }
    static SafeAreaInsets safeAreaInsets() { return safeArea_; }
    /// Where the canvas rect starts on screen, in pixels (origin bottom-left).
    glm::vec2 screenOrigin() const;

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas rect size in canvas units.
    glm::vec2 size() const;

    void onEnable() override { live_.join(*this); }
    void onDisable() override { live_.leave(); }

    static void describe(Schema<Canvas>& s);

private:
    /// The safe-area insets this canvas honours, clamped so some screen is always left.
    SafeAreaInsets insets() const;

    LiveEntry<Canvas> live_;
    static inline SafeAreaInsets safeArea_{};
};

}  // namespace engine::ui
