/*
 * Turns SDL events and queued script commands into one snapshot per frame of keys, axes, pointer
 * and touches. handleSdlEvent and applyScripted translate their input into InputEvents, and apply
 * routes both kinds to the same key, touch, controller and mouse state. endPolling then works out
 * aliases, touch axes and merged axes from what has gathered since beginFrame. The per-axis
 * vectors run parallel to bindings_.axes, so setBindings rebuilds them together. A touch that ends
 * keeps its slot until the next beginFrame, which lets the game see its last phase.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/input/SdlKeyMap.h"

namespace engine::input {
namespace {

// The comparison with this threshold is strict: a trigger at exactly 0.5 does not hold its key,
// while a raw SDL value of 20000 (about 0.61) does.
constexpr float kTriggerHeld = 0.5f;

// Gives each controller its own source bit by shifting the first one, so a button let go on one
// controller stays held while another still presses it. The slot must lie in 0 to kMaxControllers
// - 1.
std::uint16_t controllerSource(int slot) {
    return static_cast<std::uint16_t>(kSourceController0 << slot);
}

// SDL axis values run from -32768 to 32767, so the negative end divides to slightly below -1 and
// the clamp brings it back to exactly -1.
float normaliseAxis(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

float applyDeadZone(float value, float deadZone) {
    const float magnitude = std::fabs(value);
    if (magnitude < deadZone) return 0.0f;
    return std::copysign((magnitude - deadZone) / (1.0f - deadZone), value);
}

// The power is taken of the magnitude and the sign put back afterwards, since pow of a negative
// base with a fractional exponent is NaN. With exponent 2, -0.5 becomes -0.25.
float applyResponse(float value, float exponent) {
    if (exponent == 1.0f) return value;
    return std::copysign(std::pow(std::fabs(value), exponent), value);
}

// Larger magnitude wins; on a tie the value already held stays.
float louder(float current, float candidate) {
    return std::fabs(candidate) > std::fabs(current) ? candidate : current;
}

// Steps towards the target without passing it: 0.9 towards 1 with step 0.3 gives 1, not 1.2. A
// value already at the target stays there. The step must not be negative.
float moveTowards(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

// Maps a bound axis to its index in Controller::axes, which is laid out in SDL's axis order. None
// gives -1, which callers must test before indexing.
int axisSlot(ControllerAxis axis) {
    switch (axis) {
        case ControllerAxis::LeftX:
            return SDL_CONTROLLER_AXIS_LEFTX;
        case ControllerAxis::LeftY:
            return SDL_CONTROLLER_AXIS_LEFTY;
        case ControllerAxis::RightX:
            return SDL_CONTROLLER_AXIS_RIGHTX;
        case ControllerAxis::RightY:
            return SDL_CONTROLLER_AXIS_RIGHTY;
        case ControllerAxis::TriggerLeft:
            return SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        case ControllerAxis::TriggerRight:
            return SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        case ControllerAxis::None:
            break;
    }
    return -1;
}

}  // namespace

// Goes through setBindings so that the per-axis vectors have their sizes before the first frame.
InputSystem::InputSystem(InputBindings bindings) {
    setBindings(std::move(bindings));
}

InputSystem::~InputSystem() {
    // A replayed controller is connected but has a null handle, so the handle decides what to
    // close, not the connected flag.
    for (Controller& c : controllers_)
        if (c.handle) SDL_GameControllerClose(c.handle);
}

void InputSystem::setBindings(InputBindings bindings) {
    // Must run before bindings_ is replaced: a held touch button finds its key through an index
    // into the old button list. Released later, the index could name another key, leaving the old
    // one held and its hold count wrong.
    releaseAllTouches();
    bindings_ = std::move(bindings);
    touch_ = TouchControls(bindings_.touch);
    state_.axes_.clear();
    for (const AxisBinding& axis : bindings_.axes)
        state_.axes_.push_back({axis.name, 0.0f, 0.0f});
    state_.touchSticks_.assign(bindings_.touch.sticks.size(), TouchStickState{});
    keySmoothed_.assign(bindings_.axes.size(), 0.0f);
    // Forgetting what the sink was told makes recordAxisOverrides report a still forced axis
    // again, under its index in the new bindings.
    sinkOverrides_.assign(bindings_.axes.size(), {false, 0.0f});
    touchValue_.assign(bindings_.axes.size(), 0.0f);
    // Has to come after state_.axes_ is filled, because the names are looked up there.
    resolveAxisNames();
}

// Looks up the axis names of touch sticks and pads once per binding change, so computeTouchAxes
// can work with indices each frame. Entry i of each list belongs to stick or pad i of the
// bindings; a negative index means there is no axis to feed.
void InputSystem::resolveAxisNames() {
    stickAxes_.clear();
    padAxes_.clear();
    for (const TouchStick& s : bindings_.touch.sticks)
        stickAxes_.push_back({state_.axisIndex(s.horizontalAxis), state_.axisIndex(s.verticalAxis)});
    for (const TouchPad& p : bindings_.touch.pads)
        padAxes_.push_back({state_.axisIndex(p.horizontalAxis), state_.axisIndex(p.verticalAxis)});
}

void InputSystem::setScreenSize(int width, int height) {
    // Both sizes are kept at 1 or more, so a window reported as 0 pixels wide or high never gives
    // the touch layout an empty screen.
    state_.screenWidth_ = std::max(width, 1);
    state_.screenHeight_ = std::max(height, 1);
}

void InputSystem::beginFrame() {
    state_.clearEdges();
    for (TouchSlot& slot : touches_) {
        if (!slot.active) continue;
        Touch& t = slot.touch;
        // These touches were published with their final phase by the last endPolling, so their
        // slots and ids can now be reused.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            slot = TouchSlot{};
            continue;
        }
        // Began and Moved last for a single frame. A finger that sends no event this frame stays
        // Stationary with no delta; touchMove changes that when one arrives.
        t.phase = TouchPhase::Stationary;
        t.delta = glm::vec2(0.0f);
    }
    mouseDelta_ = glm::vec2(0.0f);
    wheelDelta_ = 0.0f;
}

// ---- SDL events ---------------------------------------------------------------------------

void InputSystem::handleSdlEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            setScreenSize(event.window.data1, event.window.data2);
        return;
    }
    if (devicesIgnored_) return;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat of a held key changes no state, so it is dropped here and does not reach
            // the sink either.
            if (event.key.repeat) break;
            apply({.kind = InputEventKind::Key,
                   .key = keyFromSdl(event.key.keysym.sym),
                   .down = event.type == SDL_KEYDOWN});
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. Using them would apply one finger twice,
            // once as a touch and once as a mouse.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // touches drive the pointer themselves
            // SDL's y grows downwards and this system's upwards, so yrel changes sign to match the
            // flipped point: moving the mouse up gives a positive delta.y.
            apply({.kind = InputEventKind::MouseMove,
                   .point = toPixels(event.motion.x, event.motion.y),
                   .delta = {static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)}});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            apply({.kind = InputEventKind::MouseButton,
                   .key = keyFromSdlMouseButton(event.button.button),
                   .down = event.type == SDL_MOUSEBUTTONDOWN,
                   .point = toPixels(event.button.x, event.button.y)});
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID)
                apply({.kind = InputEventKind::MouseWheel, .value = event.wheel.preciseY});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
                break;  // mouse-made touches: the mouse is handled
            const InputEventKind kind = event.type == SDL_FINGERDOWN     ? InputEventKind::TouchBegin
                                        : event.type == SDL_FINGERMOTION ? InputEventKind::TouchMove
                                                                         : InputEventKind::TouchEnd;
            // SDL gives finger positions as fractions of the window with y downwards. On a 1280 by
            // 720 screen, (0.5, 0.25) becomes pixel (640, 540).
            apply({.kind = kind,
                   .index = event.tfinger.fingerId,
                   .point = {event.tfinger.x * static_cast<float>(state_.screenWidth_),
                             (1.0f - event.tfinger.y) * static_cast<float>(state_.screenHeight_)}});
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL puts a device index in which; in the other controller events
            // it is the instance id that controllerSlot looks for. The two must not be mixed.
            onControllerAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A device without a slot, such as one beyond the limit, gives -1 and its events are
            // dropped before apply.
            if (const int slot = controllerSlot(event.cdevice.which); slot >= 0)
                apply({.kind = InputEventKind::PadDisconnect, .index = slot});
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const int slot = controllerSlot(event.cbutton.which); slot >= 0)
                apply({.kind = InputEventKind::PadButton,
                       .key = keyFromSdlControllerButton(event.cbutton.button),
                       .down = event.type == SDL_CONTROLLERBUTTONDOWN,
                       .index = slot});
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const int slot = controllerSlot(event.caxis.which); slot >= 0)
                apply({.kind = InputEventKind::PadAxis,
                       .index = slot,
                       .axis = event.caxis.axis,
                       .value = normaliseAxis(event.caxis.value)});
            break;
        default:
            break;
    }
}

// Flips y so that 0 is the bottom row. With a height of 720, SDL row 0 becomes 719 and row 719
// becomes 0.
glm::vec2 InputSystem::toPixels(int x, int y) const {
    return {static_cast<float>(x), static_cast<float>(state_.screenHeight_ - 1 - y)};
}

// ---- Applying events ----------------------------------------------------------------------

void InputSystem::apply(const InputEvent& e) {
    // The sink sees the event before any check below, so it also receives events that then change
    // nothing, such as a move of an untracked finger.
    if (sink_) sink_->onInputEvent(e);
    switch (e.kind) {
        case InputEventKind::Key:
            state_.setKeySource(e.key, kSourceKeyboard, e.down);
            break;
        case InputEventKind::MouseButton:
            state_.pointer_ = e.point;
            state_.setKeySource(e.key, kSourceMouse, e.down);
            break;
        case InputEventKind::MouseMove:
            state_.pointer_ = e.point;
            // Several motion events can arrive in one frame, so movement adds up while the pointer
            // simply takes the latest position: deltas of 3 and 4 pixels count as 7.
            mouseDelta_ += e.delta;
            break;
        case InputEventKind::MouseWheel:
            wheelDelta_ += e.value;
            break;
        case InputEventKind::TouchBegin:
            touchBegin(e.index, e.scripted, e.point);
            break;
        case InputEventKind::TouchMove:
            touchMove(e.index, e.scripted, e.point);
            break;
        case InputEventKind::TouchEnd:
            touchEnd(e.index, e.scripted, false);
            break;
        case InputEventKind::PadConnect:
        case InputEventKind::PadDisconnect:
        case InputEventKind::PadButton:
        case InputEventKind::PadAxis:
            applyControllerEvent(e);
            break;
        case InputEventKind::ScriptKey:
            // Remembers which keys scripts hold so that ScriptReleaseAll can let go of exactly
            // those. The range check protects the bitset index.
            if (inKeyRange(e.key) && e.key != KeyCode::None) scriptedHeld_[keyIndex(e.key)] = e.down;
            state_.setKeySource(e.key, kSourceScripted, e.down);
            break;
        case InputEventKind::ScriptReleaseAll:
            for (std::size_t k = 0; k < kKeyCodeCount; ++k)
                if (scriptedHeld_[k]) state_.setKeySource(static_cast<KeyCode>(k), kSourceScripted, false);
            scriptedHeld_.reset();
            break;
        case InputEventKind::ScriptPointer:
            state_.pointer_ = e.point;
            break;
        case InputEventKind::ScriptMouseDelta:
            mouseDelta_ += e.delta;
            break;
        case InputEventKind::ScriptAxis:
            // The axis travels as an index but is forced by name, so the index is only meaningful
            // with bindings whose axes have the same order as when the event was made.
            if (e.axis >= 0 && e.axis < state_.axisCount())
                scripted_.setAxis(state_.axisName(e.axis), e.value);
            break;
        case InputEventKind::ScriptClearAxis:
            if (e.axis >= 0 && e.axis < state_.axisCount()) scripted_.clearAxis(state_.axisName(e.axis));
            break;
    }
}

void InputSystem::applyControllerEvent(const InputEvent& e) {
    // Events may come from a caller outside this class as well as from SDL, so the slot is checked
    // before it indexes the array.
    if (e.index < 0 || e.index >= kMaxControllers) return;
    const int slot = static_cast<int>(e.index);
    Controller& c = controllers_[static_cast<std::size_t>(slot)];
    switch (e.kind) {
        case InputEventKind::PadConnect:
            c.connected = true;
            // Axes restart at rest, so nothing carries over from an earlier use of the slot.
            c.axes = {};
            break;
        case InputEventKind::PadDisconnect:
            // Button sources are let go before the slot is reset, because no button-up event will
            // arrive from a controller that is gone.
            for (auto k = keyIndex(KeyCode::JoystickButton0); k <= keyIndex(KeyCode::JoystickButton19); ++k)
                state_.setKeySource(static_cast<KeyCode>(k), controllerSource(slot), false);
            if (c.handle) SDL_GameControllerClose(c.handle);
            // Clearing the handle along with the rest keeps the destructor from closing it a
            // second time and frees the slot for another controller.
            c = Controller{};
            break;
        case InputEventKind::PadButton:
            if (c.connected) state_.setKeySource(e.key, controllerSource(slot), e.down);
            break;
        case InputEventKind::PadAxis:
            if (!c.connected || e.axis < 0 || e.axis >= SDL_CONTROLLER_AXIS_MAX) break;
            c.axes[static_cast<std::size_t>(e.axis)] = e.value;
            // Triggers are kept as axes and also act as keys. The key source is set on each
            // trigger event, so it is let go as soon as the value falls back to the threshold or
            // below.
            if (e.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
                state_.setKeySource(KeyCode::GamepadLeftTrigger, controllerSource(slot),
                                    e.value > kTriggerHeld);
            if (e.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                state_.setKeySource(KeyCode::GamepadRightTrigger, controllerSource(slot),
                                    e.value > kTriggerHeld);
            break;
        default:
            break;
    }
}

// ---- Controllers --------------------------------------------------------------------------

void InputSystem::openAttachedControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) onControllerAdded(i);
}

int InputSystem::controllerCount() const {
    return static_cast<int>(std::count_if(controllers_.begin(), controllers_.end(),
                                          [](const Controller& c) { return c.connected; }));
}

// Finds the slot of a controller opened through SDL. Slots without a handle are passed over, so a
// replayed controller never matches a device's id.
int InputSystem::controllerSlot(SDL_JoystickID id) const {
    for (int i = 0; i < kMaxControllers; ++i)
        if (controllers_[static_cast<std::size_t>(i)].handle &&
            controllers_[static_cast<std::size_t>(i)].id == id)
            return i;
    return -1;
}

void InputSystem::onControllerAdded(int deviceIndex) {
    // Needed here as well as in handleSdlEvent, because openAttachedControllers calls this method
    // directly.
    if (devicesIgnored_) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) {
        log::warn("input: cannot open game controller {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    // The same controller can be found by openAttachedControllers and also announced by an event.
    // Closing here gives back only the extra open, and the first handle stays valid.
    if (controllerSlot(id) >= 0) {
        SDL_GameControllerClose(handle);  // already open (SDL counts opens)
        return;
    }
    for (Controller& c : controllers_)
        if (!c.connected) {
            const int slot = static_cast<int>(&c - controllers_.data());
            c.handle = handle;
            c.id = id;
            // The handle and id are stored first, and PadConnect must be applied before the state
            // is read: applyControllerEvent drops buttons and axes of a slot that is not
            // connected.
            apply({.kind = InputEventKind::PadConnect, .index = slot});
            readControllerState(slot);
            return;
        }
    // All slots are taken, so the handle has no owner and is closed here. The warning is logged
    // once per InputSystem, however many extra controllers follow.
    SDL_GameControllerClose(handle);
    if (!warnedControllers_)
        log::warn("input: more than {} game controllers; the extra ones are ignored", kMaxControllers);
    warnedControllers_ = true;
}

// A controller plugged in with a stick already pushed or a button already down sends no event
// for it; its state is read when it opens so it works in the same frame.
void InputSystem::readControllerState(int slot) {
    SDL_GameController* handle = controllers_[static_cast<std::size_t>(slot)].handle;
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const Sint16 value = SDL_GameControllerGetAxis(handle, static_cast<SDL_GameControllerAxis>(a));
        // PadConnect has just set the axes to 0, so an axis at rest needs no event. Sending the
        // others through apply also hands the starting state to the sink.
        if (value != 0)
            apply({.kind = InputEventKind::PadAxis, .index = slot, .axis = a, .value = normaliseAxis(value)});
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (SDL_GameControllerGetButton(handle, static_cast<SDL_GameControllerButton>(b)))
            apply({.kind = InputEventKind::PadButton,
                   .key = keyFromSdlControllerButton(b),
                   .down = true,
                   .index = slot});
}

// Strengths are clamped and scaled to SDL's 16-bit range, so 0.5 becomes 32767 and 1.5 becomes
// 65535; 0.25 seconds becomes 250 ms and negative times become 0. lastRumble_ keeps the values as
// they were passed in, and its count starts at 0 and grows for each controller that accepted the
// call.
void InputSystem::rumble(float low, float high, float seconds) {
    const auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    const auto ms = static_cast<Uint32>(std::max(seconds, 0.0f) * 1000.0f);
    lastRumble_ = RumbleRequest{low, high, seconds, 0};
    ++rumbleCount_;
    for (Controller& c : controllers_)
        if (c.handle && SDL_GameControllerRumble(c.handle, strength(low), strength(high), ms) == 0)
            ++lastRumble_.controllersReached;
}

void InputSystem::setCursorLocked(bool locked) {
    cursorLocked_ = locked;
    applyCursor();
}

void InputSystem::setCursorVisible(bool visible) {
    cursorVisible_ = visible;
    applyCursor();
}

void InputSystem::setCursorReleased(bool released) {
    // An unchanged value leaves SDL's mouse mode alone, so this can be called every frame.
    if (released == cursorReleased_) return;
    cursorReleased_ = released;
    applyCursor();
}

void InputSystem::applyCursor() const {
    // Without video the wishes are only stored in the members; a later call that gets here once
    // video is up applies all of them together.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_SetRelativeMouseMode(cursorLockApplied() ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(cursorVisible_ || cursorReleased_ ? SDL_ENABLE : SDL_DISABLE);
}

// ---- Touches ------------------------------------------------------------------------------

InputSystem::TouchSlot* InputSystem::findTouch(std::int64_t finger, bool scripted) {
    for (TouchSlot& slot : touches_)
        if (slot.active && slot.finger == finger && slot.scripted == scripted &&
            slot.touch.phase != TouchPhase::Ended && slot.touch.phase != TouchPhase::Canceled)
            return &slot;
    return nullptr;
}

void InputSystem::touchBegin(std::int64_t finger, bool scripted, glm::vec2 pixel) {
    // A second begin for a finger that is already down is ignored, so its control is not claimed
    // twice.
    if (findTouch(finger, scripted)) return;
    TouchSlot* free = nullptr;
    int id = 0;
    // Lowest id not in use, like a phone's finger ids.
    while (std::any_of(touches_.begin(), touches_.end(),
                       [&](const TouchSlot& s) { return s.active && s.touch.id == id; }))
        ++id;
    for (TouchSlot& slot : touches_)
        if (!slot.active) {
            free = &slot;
            break;
        }
    if (!free) return;  // more fingers than we track
    *free =
        TouchSlot{true, scripted, finger, Touch{id, pixel, glm::vec2(0.0f), TouchPhase::Began}, {}, false};
    const glm::vec2 screen(state_.screenWidth_, state_.screenHeight_);
    // The control under the finger is chosen once, when it lands, and owns the touch until it
    // ends; sliding off a button or onto another control changes nothing.
    free->owner = touch_.hitTest(pixel, screen);
    if (free->owner.kind == TouchControlRef::Kind::Stick)
        free->stickCenter = touch_.stickCenter(free->owner.index, pixel, screen);
    if (free->owner.kind == TouchControlRef::Kind::Button) {
        const KeyCode key = bindings_.touch.buttons[static_cast<std::size_t>(free->owner.index)].key;
        // Counts the fingers holding each key, since two fingers or two buttons may share one.
        // Only the first press sets the source and only the last release clears it: with two
        // fingers down the count is 2, and lifting one leaves the key held.
        if (inKeyRange(key) && touchButtonHolds_[keyIndex(key)]++ == 0)
            state_.setKeySource(key, kSourceTouchButton, true);
    } else if (free->owner.kind == TouchControlRef::Kind::None) {
        // A touch outside the controls moves the pointer (the UI reads touches by themselves)
        // but holds no key: only the fire buttons fire.
        const bool pointerTaken = std::any_of(touches_.begin(), touches_.end(),
                                              [&](const TouchSlot& s) { return s.active && s.pointer; });
        // One touch at a time moves the pointer. When it ends, other fingers already down do not
        // take over; the next touch that lands outside the controls does.
        if (!pointerTaken) {
            free->pointer = true;
            state_.pointer_ = pixel;
        }
    }
}

void InputSystem::touchMove(std::int64_t finger, bool scripted, glm::vec2 pixel) {
    TouchSlot* slot = findTouch(finger, scripted);
    if (!slot) return;
    // Adds up the movement of the whole frame, so it must use the old position before the next
    // line overwrites it. Moves from x 100 to 104 and then to 110 give a delta of 10.
    slot->touch.delta += pixel - slot->touch.position;
    slot->touch.position = pixel;
    // A touch that starts and moves within one frame stays Began, otherwise the game would never
    // see it start.
    if (slot->touch.phase != TouchPhase::Began) slot->touch.phase = TouchPhase::Moved;
    if (slot->pointer) state_.pointer_ = pixel;
}

void InputSystem::touchEnd(std::int64_t finger, bool scripted, bool canceled) {
    TouchSlot* slot = findTouch(finger, scripted);
    if (!slot) return;
    // The control is let go at once, so a touch button's key is released in this frame, while the
    // slot itself stays active to publish the final phase.
    releaseTouchControl(*slot);
    slot->touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

// Undoes what touchBegin claimed. Clearing the owner makes a second call on the same slot
// harmless, which matters when setBindings releases touches that already ended this frame: the
// hold count is not lowered twice.
void InputSystem::releaseTouchControl(TouchSlot& slot) {
    if (slot.owner.kind == TouchControlRef::Kind::Button) {
        const KeyCode key = bindings_.touch.buttons[static_cast<std::size_t>(slot.owner.index)].key;
        if (inKeyRange(key) && --touchButtonHolds_[keyIndex(key)] == 0)
            state_.setKeySource(key, kSourceTouchButton, false);
    }
    slot.owner = {};
    slot.pointer = false;
}

// Frees the slots outright, so these touches vanish without an Ended or Canceled phase.
void InputSystem::releaseAllTouches() {
    for (TouchSlot& slot : touches_)
        if (slot.active) {
            releaseTouchControl(slot);
            slot = TouchSlot{};
        }
}

// ---- Per-frame computation ----------------------------------------------------------------

void InputSystem::endPolling(float deltaSeconds) {
    applyScripted();
    recordAxisOverrides();
    applyKeyAliases();
    computeTouchAxes();
    computeAxes(std::max(deltaSeconds, 0.0f));
    publishTouches();
}

void InputSystem::applyScripted() {
    // Script fingers live in their own id space so they never collide with real ones.
    for (const ScriptedInput::Op& op : scripted_.queue_) {
        switch (op.kind) {
            case ScriptedInput::Op::KeyDown:
            case ScriptedInput::Op::KeyUp:
                apply({.kind = InputEventKind::ScriptKey,
                       .key = op.key,
                       .down = op.kind == ScriptedInput::Op::KeyDown});
                break;
            case ScriptedInput::Op::ReleaseAll:
                apply({.kind = InputEventKind::ScriptReleaseAll});
                break;
            case ScriptedInput::Op::Pointer:
                apply({.kind = InputEventKind::ScriptPointer, .point = op.point});
                break;
            case ScriptedInput::Op::MouseDelta:
                // For this command the point field carries a movement, not a position.
                apply({.kind = InputEventKind::ScriptMouseDelta, .delta = op.point});
                break;
            case ScriptedInput::Op::TouchBegin:
                apply({.kind = InputEventKind::TouchBegin,
                       .scripted = true,
                       .index = op.finger,
                       .point = op.point});
                break;
            case ScriptedInput::Op::TouchMove:
                apply({.kind = InputEventKind::TouchMove,
                       .scripted = true,
                       .index = op.finger,
                       .point = op.point});
                break;
            case ScriptedInput::Op::TouchEnd:
                apply({.kind = InputEventKind::TouchEnd, .scripted = true, .index = op.finger});
                break;
        }
    }
    // Each command runs once. Keys pressed by a script stay held across frames through their
    // source bit, not through the queue.
    scripted_.queue_.clear();
}

void InputSystem::recordAxisOverrides() {
    // Forced axis values are state, not queued commands: what changed since the last frame is
    // handed to the sink as events, so a recording forces the same values in the same frames.
    if (!sink_) return;
    for (int i = 0; i < state_.axisCount(); ++i) {
        const std::string& name = state_.axisName(i);
        const auto it = std::find_if(scripted_.overrides_.begin(), scripted_.overrides_.end(),
                                     [&](const auto& o) { return o.first == name; });
        auto& seen = sinkOverrides_[static_cast<std::size_t>(i)];
        const bool forced = it != scripted_.overrides_.end();
        // Only changes are sent: an axis forced to 0.5 for ten frames gives one ScriptAxis event,
        // and one ScriptClearAxis when it is let go. The sink is called directly instead of
        // through apply because scripted_ already holds the value.
        if (forced && (!seen.first || seen.second != it->second)) {
            sink_->onInputEvent({.kind = InputEventKind::ScriptAxis, .axis = i, .value = it->second});
            seen = {true, it->second};
        } else if (!forced && seen.first) {
            sink_->onInputEvent({.kind = InputEventKind::ScriptClearAxis, .axis = i});
            seen = {false, 0.0f};
        }
    }
}

void InputSystem::applyKeyAliases() {
    // Aliases are worked out in list order, so one whose source is another alias's key sees that
    // key's new state only if the other comes earlier.
    for (const KeyAlias& alias : bindings_.keyAliases) {
        bool held = false;
        bool tapped = false;
        for (KeyCode source : alias.sources) {
            held = held || state_.held(source);
            tapped = tapped || state_.pressed(source);
        }
        // A source that went down and up within the frame still gives the alias both edges.
        if (tapped && !held) state_.setKeySource(alias.key, kSourceAlias, true);
        state_.setKeySource(alias.key, kSourceAlias, held);
    }
}

void InputSystem::computeTouchAxes() {
    // Touch values and stick states are rebuilt from nothing each frame, so a lifted finger leaves
    // its stick at rest without extra work.
    std::fill(touchValue_.begin(), touchValue_.end(), 0.0f);
    for (TouchStickState& stick : state_.touchSticks_)
        stick = TouchStickState{};
    const glm::vec2 screen(state_.screenWidth_, state_.screenHeight_);
    // When several touches feed one axis the largest magnitude wins and they are not summed: 0.3
    // and -0.8 give -0.8. Negative indices are skipped.
    auto feed = [&](int axis, float value) {
        if (axis >= 0)
            touchValue_[static_cast<std::size_t>(axis)] =
                louder(touchValue_[static_cast<std::size_t>(axis)], value);
    };
    for (const TouchSlot& slot : touches_) {
        if (!slot.active || slot.owner.kind == TouchControlRef::Kind::None) continue;
        const auto index = static_cast<std::size_t>(slot.owner.index);
        if (slot.owner.kind == TouchControlRef::Kind::Stick) {
            const glm::vec2 d =
                touch_.stickDeflectionFrom(slot.owner.index, slot.stickCenter, slot.touch.position, screen);
            state_.touchSticks_[index] = TouchStickState{true, slot.stickCenter, d};
            feed(stickAxes_[index].horizontal, d.x);
            feed(stickAxes_[index].vertical, d.y);
        } else if (slot.owner.kind == TouchControlRef::Kind::Pad) {
            const float sensitivity = bindings_.touch.pads[index].sensitivity;
            // A pad acts like a mouse: it uses this frame's movement, not the finger's position,
            // so a finger at rest gives 0. 12 pixels at sensitivity 0.1 give 1.2, which
            // computeAxes limits only if the axis clamps.
            feed(padAxes_[index].horizontal, slot.touch.delta.x * sensitivity);
            feed(padAxes_[index].vertical, slot.touch.delta.y * sensitivity);
        }
    }
}

// Gives -1, 0 or 1. Several keys on one side count once, and keys held on both sides cancel to 0.
float InputSystem::keyTarget(const AxisBinding& axis) const {
    const auto anyHeld = [&](const std::vector<KeyCode>& keys) {
        return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return state_.held(k); });
    };
    return (anyHeld(axis.positiveKeys) ? 1.0f : 0.0f) - (anyHeld(axis.negativeKeys) ? 1.0f : 0.0f);
}

float InputSystem::controllerValue(const AxisBinding& axis) const {
    const int slot = axisSlot(axis.controllerAxis);
    if (slot < 0) return 0.0f;
    float value = 0.0f;
    for (const Controller& c : controllers_)
        if (c.connected)
            value = louder(value,
                           applyResponse(applyDeadZone(c.axes[static_cast<std::size_t>(slot)], axis.deadZone),
                                         axis.responseExponent));
    return value * (axis.invert ? -1.0f : 1.0f) * axis.controllerScale;
}

// Mouse movement is already the distance covered this frame, so it is not multiplied by the frame
// time.
float InputSystem::mouseValue(const AxisBinding& axis) const {
    switch (axis.mouseAxis) {
        case MouseAxis::X:
            return mouseDelta_.x * axis.mouseSensitivity;
        case MouseAxis::Y:
            return mouseDelta_.y * axis.mouseSensitivity;
        case MouseAxis::Wheel:
            return wheelDelta_ * axis.mouseSensitivity;
        case MouseAxis::None:
            break;
    }
    return 0.0f;
}

void InputSystem::computeAxes(float deltaSeconds) {
    for (std::size_t i = 0; i < bindings_.axes.size(); ++i) {
        const AxisBinding& axis = bindings_.axes[i];
        const float target = keyTarget(axis);
        float& smooth = keySmoothed_[i];
        // With snap, reversing direction starts from 0: at 0.6 with the opposite key now held, the
        // value drops to 0 before this frame's step instead of first working its way back.
        if (axis.snap && target != 0.0f && smooth * target < 0.0f) smooth = 0.0f;
        // Sensitivity sets the speed towards a held key and gravity the speed back to 0, both per
        // second. With sensitivity 3 and a 0.1 second frame, a fresh press gives 0.3. Opposite
        // keys held together have target 0 and so use gravity.
        smooth =
            moveTowards(smooth, target, (target != 0.0f ? axis.sensitivity : axis.gravity) * deltaSeconds);

        // The current value wins ties in louder, so the nesting sets the priority: controller,
        // then mouse, then touch, with the keys ahead of them all in the next two lines.
        const float others = louder(louder(controllerValue(axis), mouseValue(axis)), touchValue_[i]);
        float raw = louder(target, others);
        // Only the keys differ between the two results. With a key smoothed to 0.4 and a stick at
        // 0.7, smoothed is 0.7 while raw is 1.
        float smoothed = louder(smooth, others);
        // A forced value replaces both results but leaves keySmoothed_ running, so the axis picks
        // up the current key value once the override is cleared. It is still subject to the clamp
        // below: 3 on a clamping axis gives 1.
        for (const auto& [name, value] : scripted_.overrides_)
            if (name == axis.name) raw = smoothed = value;
        if (axis.clamp) {
            raw = std::clamp(raw, -1.0f, 1.0f);
            smoothed = std::clamp(smoothed, -1.0f, 1.0f);
        }
        state_.axes_[i].raw = raw;
        state_.axes_[i].smoothed = smoothed;
    }
}

// Packs the active touches, including those that ended this frame, at the front of the array in id
// order. Entries from touchCount_ onwards keep old data and must not be read.
void InputSystem::publishTouches() {
    state_.touchCount_ = 0;
    for (const TouchSlot& slot : touches_)
        if (slot.active) state_.touches_[state_.touchCount_++] = slot.touch;
    std::sort(state_.touches_.begin(),
              state_.touches_.begin() + static_cast<std::ptrdiff_t>(state_.touchCount_),
              [](const Touch& a, const Touch& b) { return a.id < b.id; });
}

}  // namespace engine::input
