#pragma once
// Gathers SDL keyboard, mouse, touch and game-controller events, the on-screen touch controls
// and scripted input into one InputState per frame.
//
// Per frame: beginFrame(); handleSdlEvent(e) for every polled event; endPolling(dt); then the
// game reads state().
//
// Axis merging: each named axis has up to five sources, each giving one value: its keys (+1/-1,
// smoothed for axis(), raw for axisRaw()), game controllers (dead zone applied, largest of all
// connected controllers), the mouse (movement this frame times sensitivity), touch sticks and
// touch drag pads. The source with the largest absolute value wins (the first in that order on
// a tie) and the result is clamped to [-1, 1] unless the axis turns clamping off (the delta axes
// "Mouse X", "Mouse Y" and "Mouse ScrollWheel" do by default). A scripted axis value replaces
// the merged one.
//
// Keys: a key is held while any source holds it (keyboard, mouse button, controller button or
// trigger, touch button, script, or a key alias whose source key is held);
// pressed / released mark the frame the combined state changed, even when it changes twice
// within one frame.
//
// Every device event and scripted command becomes an InputEvent and goes through apply(), which
// hands it to the event sink first (a recorder); a replay calls apply() itself with the
// recorded events and sets the devices aside (setDevicesIgnored).

#include <array>
#include <bitset>
#include <cstdint>
#include <utility>
#include <vector>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include "engine/input/InputBindings.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchControls.h"

namespace engine::input {

/// The last rumble() call, for tests.
struct RumbleRequest {
    float low = 0.0f;
    float high = 0.0f;
    float seconds = 0.0f;
    int controllersReached = 0;  ///< Controllers whose SDL_GameControllerRumble succeeded.
};

class InputSystem {
public:
    static constexpr int kMaxControllers = 4;

    explicit InputSystem(InputBindings bindings = InputBindings::defaults());
    /// Closes the controllers it opened; destroy it before SDL_Quit.
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Replaces the bindings; axis values restart from 0 and held touch controls are let go.
    void setBindings(InputBindings bindings);
    const InputBindings& bindings() const { return bindings_; }
    const TouchControls& touchControls() const { return touch_; }

    /// Screen size in pixels (SDL window coordinates), used for touches and the pointer's y flip.
    /// Window resize events update it too.
    void setScreenSize(int width, int height);

    /// Starts a frame: clears pressed/released edges, drops touches that ended last frame, turns
    /// the rest Stationary, zeroes mouse movement.
    void beginFrame();
    /// Feeds one SDL event. Unrelated events are ignored, and so are device events while the
    /// devices are ignored (a window's size change still counts).
    void handleSdlEvent(const SDL_Event& event);
    /// Applies one event as its device or script would; out-of-range slots and axes are ignored.
    /// Call between beginFrame and endPolling.
    void apply(const InputEvent& event);
    /// Receives every applied event, and the changes of forced axis values, from now on; null
    /// stops. Not owned.
    void setEventSink(InputEventSink* sink) { sink_ = sink; }
    /// While true, SDL's keyboard, mouse, touch and controller events are dropped and no
    /// controller is opened: a replay stands in for the devices.
    void setDevicesIgnored(bool ignored) { devicesIgnored_ = ignored; }
    bool devicesIgnored() const { return devicesIgnored_; }
    /// Applies scripted commands and computes every axis for the frame; `deltaSeconds` drives key smoothing.
    void endPolling(float deltaSeconds);

    const InputState& state() const { return state_; }
    ScriptedInput& scripted() { return scripted_; }

    /// Opens every game controller already attached (those plugged in later arrive as events).
    void openAttachedControllers();
    /// Connected controllers (real ones, or a replay's).
    int controllerCount() const;

    /// Rumbles every open controller: motor strengths in [0, 1] for `seconds`. Recorded either way.
    void rumble(float low, float high, float seconds);
    const RumbleRequest& lastRumble() const { return lastRumble_; }
    int rumbleCount() const { return rumbleCount_; }

    /// Pointer lock (relative mouse mode) and cursor visibility as the game asks for them;
    /// applied to SDL when video is up and the cursor is not released.
    void setCursorLocked(bool locked);
    bool cursorLocked() const { return cursorLocked_; }
    void setCursorVisible(bool visible);
    bool cursorVisible() const { return cursorVisible_; }
    /// Lets the pointer go (free and shown) without forgetting what the game asked for: while the
    /// window is out of focus, minimised or the game is paused. Released, it is restored.
    void setCursorReleased(bool released);
    bool cursorReleased() const { return cursorReleased_; }
    /// Whether SDL's pointer is locked right now (asked for and not released).
    bool cursorLockApplied() const { return cursorLocked_ && !cursorReleased_; }

private:
    struct Controller {
        bool connected = false;
        SDL_GameController* handle = nullptr;  // null for a replayed controller
        SDL_JoystickID id = -1;
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};  // normalised, SDL's signs
    };
    struct TouchSlot {
        bool active = false;
        bool scripted = false;
        std::int64_t finger = 0;
        Touch touch;
        TouchControlRef owner;
        bool pointer = false;         // moves the pointer (a touch outside every control)
        glm::vec2 stickCenter{0.0f};  // pixels, for a touch that owns a stick
    };
    struct AxisSources {
        int horizontal = -1;
        int vertical = -1;
    };

    void onControllerAdded(int deviceIndex);
    void readControllerState(int slot);
    void applyControllerEvent(const InputEvent& e);
    int controllerSlot(SDL_JoystickID id) const;

    glm::vec2 toPixels(int x, int y) const;
    void touchBegin(std::int64_t finger, bool scripted, glm::vec2 pixel);
    void touchMove(std::int64_t finger, bool scripted, glm::vec2 pixel);
    void touchEnd(std::int64_t finger, bool scripted, bool canceled);
    TouchSlot* findTouch(std::int64_t finger, bool scripted);
    void releaseTouchControl(TouchSlot& slot);
    void releaseAllTouches();

    void applyScripted();
    void recordAxisOverrides();
    void applyKeyAliases();
    void applyCursor() const;
    void computeTouchAxes();
    void computeAxes(float deltaSeconds);
    float controllerValue(const AxisBinding& axis) const;
    float mouseValue(const AxisBinding& axis) const;
    float keyTarget(const AxisBinding& axis) const;
    void publishTouches();
    void resolveAxisNames();

    InputBindings bindings_;
    TouchControls touch_;
    InputState state_;
    ScriptedInput scripted_;
    std::vector<float> keySmoothed_;                     // per axis
    std::vector<float> touchValue_;                      // per axis, this frame
    std::vector<std::pair<bool, float>> sinkOverrides_;  // per axis: forced value the sink knows
    std::vector<AxisSources> stickAxes_;
    std::vector<AxisSources> padAxes_;
    std::array<std::uint8_t, kKeyCodeCount> touchButtonHolds_{};
    std::bitset<kKeyCodeCount> scriptedHeld_;
    std::array<Controller, kMaxControllers> controllers_{};
    std::array<TouchSlot, kMaxTouches> touches_{};
    glm::vec2 mouseDelta_{0.0f};
    float wheelDelta_ = 0.0f;
    RumbleRequest lastRumble_;
    int rumbleCount_ = 0;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
    bool cursorReleased_ = false;
    bool warnedControllers_ = false;
    bool devicesIgnored_ = false;
    InputEventSink* sink_ = nullptr;
};

}  // namespace engine::input
