#pragma once
// What the game reads each frame: keys, named axes, the pointer, touches and the screen size.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen. Ended and Canceled touches are reported for the frame they end in.
struct Touch {
    int id = 0;                ///< Small, stable while the finger is down; the lowest free id is reused.
    glm::vec2 position{0.0f};  ///< Pixels, origin bottom-left, y up.
    glm::vec2 delta{0.0f};     ///< Movement this frame in pixels.
    TouchPhase phase = TouchPhase::Began;
};

inline constexpr std::size_t kMaxTouches = 10;

/// Sources that can hold a key; a key is held while any source holds it.
enum KeySource : std::uint16_t {
    kSourceKeyboard = 1u << 0,
    kSourceMouse = 1u << 1,
    kSourceController0 = 1u << 2,  ///< Controllers 0..3 use bits 2..5.
    kSourceTouchButton = 1u << 6,
    kSourceScripted = 1u << 8,
    kSourceAlias = 1u << 9,  ///< Held through a key alias (a controller button standing for a key).
};

/// Where an on-screen stick is this frame, for drawing it under the thumb.
struct TouchStickState {
    bool active = false;
    glm::vec2 center{0.0f};      ///< Pixels, origin bottom-left: where the stick is centred.
    glm::vec2 deflection{0.0f};  ///< Each component in [-1, 1].
};

/// The input of one frame. Written by InputSystem; everything here is a plain read.
class InputState {
public:
    /// Held now (at the end of polling). Values that are no key code (e.g. a bad integer from
    /// content) read as never held, pressed or released.
    bool held(KeyCode key) const { return key != KeyCode::None && entry(key).sources != 0; }
    /// Went down this frame (also when it went up again within the same frame).
    bool pressed(KeyCode key) const { return entry(key).pressed; }
    /// Went up this frame.
    bool released(KeyCode key) const { return entry(key).released; }

    /// Pointer buttons by index: 0 primary, 1 secondary, 2 middle (the mouse buttons Mouse0..2, or
    /// whatever else holds those keys, such as the touch fire buttons). A touch outside the touch
    /// controls holds none of them: the UI reads touches by themselves.
    bool pointerHeld(int button = 0) const { return held(mouseButton(button)); }
    bool pointerPressed(int button = 0) const { return pressed(mouseButton(button)); }
    bool pointerReleased(int button = 0) const { return released(mouseButton(button)); }

    /// Smoothed value of a named axis; 0 (with one warning per name) for an axis that does not exist.
    float axis(std::string_view name) const;
    /// Unsmoothed value: keys give exactly -1, 0 or 1.
    float axisRaw(std::string_view name) const;
    /// Index of a named axis for repeated reads without a name lookup, or -1.
    int axisIndex(std::string_view name) const;
    float axisAt(int index) const { return axes_[static_cast<std::size_t>(index)].smoothed; }
    float axisRawAt(int index) const { return axes_[static_cast<std::size_t>(index)].raw; }
    int axisCount() const { return static_cast<int>(axes_.size()); }
    const std::string& axisName(int index) const { return axes_[static_cast<std::size_t>(index)].name; }

    /// Pixels, origin bottom-left, y up: the mouse, or the first touch outside the touch controls.
    glm::vec2 pointerPosition() const { return pointer_; }
    std::span<const Touch> touches() const { return {touches_.data(), touchCount_}; }
    /// One entry per stick of the touch layout, in layout order.
    std::span<const TouchStickState> touchSticks() const { return touchSticks_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

private:
    friend class InputSystem;

    struct KeyEntry {
        std::uint16_t sources = 0;
        bool pressed = false;
        bool released = false;
    };
    struct AxisValue {
        std::string name;
        float smoothed = 0.0f;
        float raw = 0.0f;
    };

    const KeyEntry& entry(KeyCode key) const {
        static const KeyEntry none{};
        return inKeyRange(key) ? keys_[keyIndex(key)] : none;
    }
    void setKeySource(KeyCode key, std::uint16_t source, bool down);
    void clearEdges();
    void warnUnknownAxis(std::string_view name) const;

    std::array<KeyEntry, kKeyCodeCount> keys_{};
    std::vector<AxisValue> axes_;
    glm::vec2 pointer_{0.0f};
    std::array<Touch, kMaxTouches> touches_{};
    std::size_t touchCount_ = 0;
    std::vector<TouchStickState> touchSticks_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    mutable std::vector<std::string> warnedAxes_;
};

}  // namespace engine::input
