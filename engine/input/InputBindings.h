#pragma once
// Named axes and the touch layout, from a JSON settings file over built-in defaults.
//
// Settings file format (every field optional except an axis's "name"):
//   {
//     "axes": [
//       {"name": "Horizontal", "positive": ["D", "RightArrow"], "negative": ["A", "LeftArrow"],
//        "sensitivity": 3, "gravity": 3, "snap": true,
//        "controllerAxis": "LeftX", "invert": false, "deadZone": 0.19, "controllerScale": 1,
//        "mouseAxis": "None", "mouseSensitivity": 0.1, "clamp": true, "responseExponent": 1}
//     ],
//     "keyAliases": [{"key": "Space", "from": ["GamepadA"]}],
//     "touchControls": {
//       "sticks":  [{"center": [0.15, 0.25], "radius": 0.15, "horizontal": "Horizontal", "vertical":
//       "Vertical"}], "buttons": [{"rect": [0.85, 0.05, 0.12, 0.2], "key": "Space"}], "pads":    [{"rect":
//       [0.5, 0.3, 0.5, 0.7], "horizontal": "Mouse X", "vertical": "Mouse Y", "sensitivity": 0.1}]
//     }
//   }
// Keys are names (keyFromName) or integer codes. An axis in the file replaces the default axis
// of the same name (unlisted fields take the AxisBinding defaults) or adds a new one; default
// axes the file does not list stay. "keyAliases", when present, replaces every default alias;
// "touchControls", when present, replaces the whole layout.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/TouchControls.h"

namespace engine::input {

enum class ControllerAxis { None, LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
enum class MouseAxis { None, X, Y, Wheel };

/// One named axis and every source that feeds it.
struct AxisBinding {
    std::string name;
    /// Keyboard (or any key code) source: +1 while a positive key is held, -1 for a negative one.
    std::vector<KeyCode> positiveKeys;
    std::vector<KeyCode> negativeKeys;
    /// Smoothing of the key source for axis() (axisRaw() uses the raw -1/0/1), in units per second:
    /// towards the target while a key is held, back to 0 by `gravity` when none is.
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    /// Jump to 0 first when the opposite key is pressed.
    bool snap = true;
    /// Controller source: stick or trigger value in [-1, 1] (triggers [0, 1]).
    ControllerAxis controllerAxis = ControllerAxis::None;
    bool invert = false;
    /// Controller values with |v| below this read 0; the rest is rescaled to start from 0.
    float deadZone = 0.19f;
    /// Multiplies the controller value (a delta axis such as "Mouse X" wants more than 1).
    float controllerScale = 1.0f;
    /// Response curve of the controller value after the dead zone: |v| raised to this power, sign
    /// kept. Above 1 small deflections turn finely and full deflection still reaches 1.
    float responseExponent = 1.0f;
    /// Mouse source: this frame's movement in pixels (y up) or wheel steps, times the sensitivity.
    MouseAxis mouseAxis = MouseAxis::None;
    float mouseSensitivity = 0.1f;
    /// Clamp the merged value to [-1, 1]. Off for delta axes (mouse, drag pads): their value is an
    /// amount of movement this frame, which the look code scales by itself.
    bool clamp = true;
};

/// A key held while any of its source keys is held: game code reads one key code (Space to
/// jump) whatever device holds it (a controller's A button).
struct KeyAlias {
    KeyCode key = KeyCode::None;
    std::vector<KeyCode> sources;
};

/// The default phone buttons (fractions of the screen, origin bottom-left), shared with the HUD
/// that draws them: a thumb-sized square on a 2400x1080 phone, still well apart at 1280x720. The
/// smaller ones switch auto-aim and the camera view (above RUN) and zoom (left of RUN); they keep
/// clear of the move stick's zone, the aim hint, the reticle in the middle and the robot's damage
/// diagram above the fire buttons.
struct TouchRect {
    glm::vec2 min;
    glm::vec2 size;
};
inline constexpr TouchRect kTouchJump{{0.865f, 0.06f}, {0.11f, 0.22f}};
inline constexpr TouchRect kTouchFire0{{0.74f, 0.06f}, {0.11f, 0.22f}};
inline constexpr TouchRect kTouchFire1{{0.865f, 0.31f}, {0.11f, 0.22f}};
inline constexpr TouchRect kTouchTarget{{0.74f, 0.31f}, {0.11f, 0.22f}};
inline constexpr TouchRect kTouchRun{{0.615f, 0.06f}, {0.11f, 0.22f}};
inline constexpr TouchRect kTouchAutoAim{{0.615f, 0.31f}, {0.11f, 0.105f}};
inline constexpr TouchRect kTouchView{{0.615f, 0.425f}, {0.11f, 0.105f}};
inline constexpr TouchRect kTouchZoomOut{{0.5f, 0.06f}, {0.1f, 0.1f}};
inline constexpr TouchRect kTouchZoomIn{{0.5f, 0.18f}, {0.1f, 0.1f}};

struct InputBindings {
    std::vector<AxisBinding> axes;
    std::vector<KeyAlias> keyAliases;
    TouchLayout touch;

    /// Horizontal (A/D, arrows, left stick), Vertical (S/W, arrows, left stick up), Mouse X and
    /// Mouse Y (mouse movement and drag pad: movement this frame, unclamped), Look X and Look Y
    /// (right stick deflection with a response curve, up positive), Mouse
    /// ScrollWheel (the wheel, and Equals / Minus or the controller's d-pad up / down held to
    /// zoom in / out); the controller's A as Space (jump), B as LeftShift (run), Start as Escape
    /// (pause), right and left shoulders as Tab and Q (targets), Y as T (auto-aim on or off),
    /// d-pad right and left as RightBracket and LeftBracket (next and previous camera view); and a
    /// phone layout: a move stick that appears where the thumb lands on the left, drag-to-aim on
    /// the right half, and jump (Space), fire (Mouse0, Mouse1), run (LeftShift), target (Tab),
    /// auto-aim (T), camera view (RightBracket) and zoom (Equals, Minus) buttons.
    static InputBindings defaults();

    /// The axis with this name, or null.
    const AxisBinding* findAxis(std::string_view name) const;
};

/// Outcome of loading bindings: `bindings` is always usable (the defaults on error).
struct BindingsResult {
    InputBindings bindings;
    /// Empty on success, else "<file> <json path>: <what is wrong>, got <value>".
    std::string error;

    bool ok() const { return error.empty(); }
};

/// Parses settings text named `sourceName` (used in errors) over the defaults. On error returns
/// the defaults together with the error; logs nothing.
BindingsResult parseInputBindings(std::string_view text, std::string_view sourceName);

/// Reads a settings file. A missing file is not an error (the defaults, silently); an unreadable
/// or malformed one logs the error and gives the defaults.
BindingsResult loadInputBindings(const std::filesystem::path& path);

}  // namespace engine::input
