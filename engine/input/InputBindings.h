#pragma once
// Named axes and the touch layout, from a JSON settings file over built-in defaults.
//
// Settings file format (every field optional except an axis's "name"):
//   {
//     "axes": [
//       {"name": "Horizontal", "positive": ["D", "RightArrow"], "negative": ["A", "LeftArrow"],
//        "sensitivity": 3, "gravity": 3, "snap": true,
//        "controllerAxis": "LeftX", "invert": false, "deadZone": 0.19, "controllerScale": 1,
//        "mouseAxis": "None", "mouseSensitivity": 0.1, "clamp": true}
//     ],
//     "touchControls": {
//       "sticks":  [{"center": [0.15, 0.25], "radius": 0.15, "horizontal": "Horizontal", "vertical":
//       "Vertical"}], "buttons": [{"rect": [0.85, 0.05, 0.12, 0.2], "key": "Space"}], "pads":    [{"rect":
//       [0.5, 0.3, 0.5, 0.7], "horizontal": "Mouse X", "vertical": "Mouse Y", "sensitivity": 0.1}]
//     }
//   }
// Keys are names (keyFromName) or integer codes. An axis in the file replaces the default axis
// of the same name (unlisted fields take the AxisBinding defaults) or adds a new one; default
// axes the file does not list stay. "touchControls", when present, replaces the whole layout.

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
    /// Mouse source: this frame's movement in pixels (y up) or wheel steps, times the sensitivity.
    MouseAxis mouseAxis = MouseAxis::None;
    float mouseSensitivity = 0.1f;
    /// Clamp the merged value to [-1, 1]. Off for delta axes (mouse, drag pads): their value is an
    /// amount of movement this frame, which the look code scales by itself.
    bool clamp = true;
};

struct InputBindings {
    std::vector<AxisBinding> axes;
    TouchLayout touch;

    /// Horizontal (A/D, arrows, left stick), Vertical (S/W, arrows, left stick up), Mouse X and
    /// Mouse Y (mouse movement, right stick, drag pad; unclamped), Mouse ScrollWheel; and a phone
    /// layout: move stick bottom-left, drag pad on the right, Space / LeftShift / Mouse0 / Mouse1 buttons.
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
