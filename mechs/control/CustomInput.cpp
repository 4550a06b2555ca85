/*
 * Answers down, up, held and value queries for one control, whatever kind of input it is. Each
 * query switches on inputType, which decides whether key, mouseButton or axis is read; the other
 * two are ignored. The state comes from the engine's shared input state at the time of the call,
 * so a CustomInput holds settings and no history.
 */
#include "mechs/control/CustomInput.h"

#include "engine/content/Schema.h"
#include "engine/input/InputService.h"
#include "engine/input/InputState.h"
#include "engine/input/KeyCodeCodec.h"

namespace Halden::Skirmish {

namespace {
const engine::input::InputState& input() {
    return engine::input::inputState();
}
}  // namespace

// The type of the third argument picks the constructor and with it the input kind: a KeyCode, an
// int button or a string axis name. Fields of the other kinds keep their defaults.
CustomInput::CustomInput(std::string g, std::string a, engine::input::KeyCode k)
    : group(std::move(g)), action(std::move(a)), inputType(CustomInputType::Key), key(k) {}

CustomInput::CustomInput(std::string g, std::string a, int button)
    : group(std::move(g)),
      action(std::move(a)),
      inputType(CustomInputType::MouseButton),
      mouseButton(button) {}

CustomInput::CustomInput(std::string g, std::string a, std::string name)
    : group(std::move(g)), action(std::move(a)), inputType(CustomInputType::Axis), axis(std::move(name)) {}

bool CustomInput::Down() const {
    switch (inputType) {
        case CustomInputType::Key:
            return input().pressed(key);
        case CustomInputType::MouseButton:
            return input().pointerPressed(mouseButton);
        case CustomInputType::Axis:
            // An axis has no press edge here, so this stays true on each frame above half, just as
            // Pressed() does. At 0.8 Down() is true, at exactly 0.5 neither Down() nor Up() is,
            // and at -1 Up() is true.
            return FloatValue() > 0.5f;
    }
    return false;
}

bool CustomInput::Up() const {
    switch (inputType) {
        case CustomInputType::Key:
            return input().released(key);
        case CustomInputType::MouseButton:
            return input().pointerReleased(mouseButton);
        case CustomInputType::Axis:
            return FloatValue() < 0.5f;
    }
    return false;
}

bool CustomInput::Pressed() const {
    switch (inputType) {
        case CustomInputType::Key:
            return input().held(key);
        case CustomInputType::MouseButton:
            return input().pointerHeld(mouseButton);
        case CustomInputType::Axis:
            return FloatValue() > 0.5f;
    }
    return false;
}

float CustomInput::FloatValue() const {
    // Axes must return here. Pressed() calls FloatValue() for an axis, so reaching the line below
    // with one would make the two call each other without end.
    if (inputType == CustomInputType::Axis) return getAxisRaw ? input().axisRaw(axis) : input().axis(axis);
    return Pressed() ? 1.0f : 0.0f;
}

std::string CustomInput::GetInputAsString() const {
    switch (inputType) {
        case CustomInputType::Key:
            return std::string(engine::input::keyName(key));
        case CustomInputType::MouseButton:
            return "Mouse " + std::to_string(mouseButton);
        case CustomInputType::Axis:
            // Leaves the switch for the shared return below, which also serves a value outside the
            // enum.
            break;
    }
    return axis + " Axis";
}

void CustomInput::describe(engine::Schema<CustomInput>& s) {
    s.field("group", &CustomInput::group)
        .field("action", &CustomInput::action)
        .field("inputType", &CustomInput::inputType)
        .field("key", &CustomInput::key)
        .field("mouseButton", &CustomInput::mouseButton)
        .field("getAxisRaw", &CustomInput::getAxisRaw)
        .field("axis", &CustomInput::axis);
}

void CustomInputEventItem::describe(engine::Schema<CustomInputEventItem>& s) {
    s.field("customInput", &CustomInputEventItem::customInput)
        .event("onInputDown", &CustomInputEventItem::onInputDown)
        .event("onInputUp", &CustomInputEventItem::onInputUp)
        .event("onInputAxis", &CustomInputEventItem::onInputAxis);
}

}  // namespace Halden::Skirmish
