#pragma once
// On-screen touch controls: stick areas that turn a finger's offset into an axis pair, buttons
// that hold a key code, and drag pads that turn finger movement into axis deltas.
//
// Layout coordinates are normalised to the screen's safe area with the origin at the bottom-left
// and y up: x in [0, 1] across the width, y in [0, 1] up the safe height (the screen less the
// strips covered at its bottom and top, as the UI canvases lay out). Stick radii are fractions of
// that height, so sticks stay round on any aspect ratio.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine::input {

/// A round stick area. A touch that starts inside it deflects the stick by its offset from the
/// centre divided by the radius, clamped to length 1, for as long as it lasts (even outside).
/// A floating stick instead takes any touch that starts in its zone (a rectangle: min corner and
/// size) and centres itself where that touch landed.
struct TouchStick {
    glm::vec2 center{0.15f, 0.25f};
    float radius = 0.15f;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    bool floating = false;
    glm::vec2 zoneMin{0.0f};
    glm::vec2 zoneSize{0.4f, 0.7f};
};

/// A rectangle (min corner and size) that holds `key` while a touch that started in it lasts.
struct TouchButton {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.1f};
    KeyCode key = KeyCode::None;
};

/// A rectangle where dragging a touch that started in it moves an axis pair by the touch's
/// movement this frame in pixels times `sensitivity` (like a mouse).
struct TouchPad {
    glm::vec2 min{0.5f, 0.0f};
    glm::vec2 size{0.5f, 1.0f};
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 0.1f;
};

struct TouchLayout {
    std::vector<TouchStick> sticks;
    std::vector<TouchButton> buttons;
    std::vector<TouchPad> pads;
};

/// Which control a touch belongs to.
struct TouchControlRef {
    enum class Kind { None, Button, Stick, Pad };
    Kind kind = Kind::None;
    int index = -1;

    bool operator==(const TouchControlRef&) const = default;
};

/// Hit tests and stick geometry for one layout. Pure functions of the layout and screen size.
class TouchControls {
public:
    /// Whether the on-screen controls are drawn: on a device whose main input is its touch
    /// screen, or once a touch has been seen (a touch-screen laptop, a tablet with a keyboard).
    /// With mouse and keyboard or a game controller they stay hidden and the view stays clear.
    static bool onScreenControlsShown() { return touchScreenDevice_ || touchSeen_; }
    /// Set where the platform says its main input is touch (phones, tablets).
    static void setTouchScreenDevice(bool touch) { touchScreenDevice_ = touch; }
    /// A touch reached the game; from now on the on-screen controls are drawn.
    static void noteTouch() { touchSeen_ = true; }
    /// Back to the start-up state (tests, a new game session).
    static void resetTouchSeen() { touchSeen_ = false; }

    /// Screen pixels covered at the bottom and the top (ad banners); controls keep clear of them.
    static void setSafeAreaInsets(float bottom, float top) {
        safeBottom_ = bottom;
        safeTop_ = top;
    }

    explicit TouchControls(TouchLayout layout = {}) : layout_(std::move(layout)) {}

    const TouchLayout& layout() const { return layout_; }

    /// The control a touch starting at `pixel` (origin bottom-left) belongs to. Buttons are
    /// tested first, then sticks, then pads, each in list order; the first hit wins.
    TouchControlRef hitTest(glm::vec2 pixel, glm::vec2 screenSize) const;

    /// Deflection of `stick` by a touch at `pixel`, each component in [-1, 1], length <= 1.
    glm::vec2 stickDeflection(int stick, glm::vec2 pixel, glm::vec2 screenSize) const;
    /// The same from an explicit centre in pixels (where a floating stick's touch landed).
    glm::vec2 stickDeflectionFrom(int stick, glm::vec2 centerPixel, glm::vec2 pixel,
                                  glm::vec2 screenSize) const;
    /// Where `stick` is centred for a touch that began at `beganPixel`.
    glm::vec2 stickCenter(int stick, glm::vec2 beganPixel, glm::vec2 screenSize) const;

    /// The safe area of a screen of `screenSize`: lower-left corner and size in pixels.
    static void safeArea(glm::vec2 screenSize, glm::vec2& origin, glm::vec2& size);

private:
    TouchLayout layout_;
#if defined(__ANDROID__)
    static inline bool touchScreenDevice_ = true;
#else
    static inline bool touchScreenDevice_ = false;
#endif
    static inline bool touchSeen_ = false;
    static inline float safeBottom_ = 0.0f;
    static inline float safeTop_ = 0.0f;
};

}  // namespace engine::input
