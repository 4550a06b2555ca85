#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

enum class CustomInputType { Key = 0, MouseButton = 1, Axis = 2 };

/// One configurable control: a key, a pointer button or a named axis, with its group and
/// action texts for control lists.
struct CustomInput {
    std::string group;
    std::string action;
    CustomInputType inputType = CustomInputType::Key;
    engine::input::KeyCode key = engine::input::KeyCode::None;
    int mouseButton = 0;
    bool getAxisRaw = false;
    std::string axis;

    CustomInput() = default;
    CustomInput(std::string group, std::string action, engine::input::KeyCode key);
    CustomInput(std::string group, std::string action, int mouseButton);
    CustomInput(std::string group, std::string action, std::string axis);

    /// Went down this frame (an axis: is above half).
    bool Down() const;
    /// Went up this frame (an axis: is below half, on every such frame).
    bool Up() const;
    /// Held (an axis: is above half).
    bool Pressed() const;
    /// 1 or 0 for a key or button; the axis value (raw when asked) for an axis.
    float FloatValue() const;
    /// "Space", "Mouse 0" or "Mouse X Axis".
    std::string GetInputAsString() const;

    static void describe(engine::Schema<CustomInput>& s);
};

using CustomInputEvent = engine::Event<>;
using CustomInputAxisEvent = engine::Event<float>;

/// A control and the events it raises.
struct CustomInputEventItem {
    CustomInput customInput;
    CustomInputEvent onInputDown;
    CustomInputEvent onInputUp;
    CustomInputAxisEvent onInputAxis;

    static void describe(engine::Schema<CustomInputEventItem>& s);
};

}  // namespace Halden::Skirmish
