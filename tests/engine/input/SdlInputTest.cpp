/*
 * Checks the path from SDL's event queue to the input state. The keyboard, mouse and touch tests
 * push hand-made events, run a frame, which polls the queue into handleSdlEvent between beginFrame
 * and endPolling, and then read keys, axes, pointer and touches from the state. The controller
 * test attaches a virtual pad to SDL in place of pushed events, so hot-plugging, dead zones and
 * rumble go through SDL's own joystick code. Queued events reach the state when a frame runs, so
 * checks on it follow a call of frame().
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/InputSystem.h"
#include "tests/support/VirtualPad.h"

namespace engine::input {
namespace {

// Real SDL event queue, no window: synthetic events are pushed and polled back out.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        input = std::make_unique<InputSystem>();
        input->setScreenSize(1000, 500);
    }
    void TearDown() override {
        // The input system is destroyed while SDL is still running, so whatever SDL objects it
        // holds are not given back after SDL_Quit.
        input.reset();
        SDL_Quit();
    }

    // One frame: everything queued so far goes through handleSdlEvent.
    void frame() {
        input->beginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            input->handleSdlEvent(e);
        input->endPolling(0.1f);
    }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    const InputState& state() const { return input->state(); }

    std::unique_ptr<InputSystem> input;
};

TEST_F(SdlInputTest, KeyboardEventsSetEdgesAndRepeatsAreIgnored) {
    push(key(SDL_KEYDOWN, SDLK_SPACE));
    frame();
    EXPECT_TRUE(state().pressed(KeyCode::Space));
    push(key(SDL_KEYDOWN, SDLK_SPACE, 1));
    push(key(SDL_KEYDOWN, SDLK_d));
    frame();
    EXPECT_FALSE(state().pressed(KeyCode::Space));
    EXPECT_TRUE(state().held(KeyCode::Space));
    EXPECT_EQ(state().axisRaw("Horizontal"), 1.0f);
    push(key(SDL_KEYUP, SDLK_SPACE));
    frame();
    EXPECT_TRUE(state().released(KeyCode::Space));
}

TEST_F(SdlInputTest, MouseGivesPointerWithYUpButtonsAndDeltaAxes) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 20;
    motion.motion.xrel = 4;
    motion.motion.yrel = -3;  // SDL: up the screen
    push(motion);
    // A copy of the motion marked as SDL's mouse made from a touch. Were it counted, Mouse X would
    // be (4 + 500) * 0.1 = 50.4 and not 0.4.
    SDL_Event fromTouch = motion;
    fromTouch.motion.which = SDL_TOUCH_MOUSEID;
    fromTouch.motion.xrel = 500;
    push(fromTouch);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 100;
    button.button.y = 20;
    push(button);
    frame();
    // SDL counts y from the top and the state from the bottom: 500 - 1 - 20 = 479. Deltas are
    // scaled by 0.1 and y is turned over, so 4 gives 0.4 and -3 gives 0.3. SDL's right button
    // becomes pointer button 1.
    EXPECT_EQ(state().pointerPosition(), glm::vec2(100, 479));
    EXPECT_NEAR(state().axis("Mouse X"), 0.4f, 1e-5f);
    EXPECT_NEAR(state().axis("Mouse Y"), 0.3f, 1e-5f);
    EXPECT_TRUE(state().pointerPressed(1));
    EXPECT_TRUE(state().held(KeyCode::Mouse1));
}

TEST_F(SdlInputTest, FingersBecomePixelTouchesThatWorkTheStick) {
    // Default layout: a floating stick on the left with radius 0.16 of the height (80 px here),
    // centred where the finger lands.
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.touchId = 1;
    down.tfinger.fingerId = 77;
    down.tfinger.x = 0.2f;   // 200 px
    down.tfinger.y = 0.75f;  // 125 px from the bottom
    push(down);
    frame();
    ASSERT_EQ(state().touches().size(), 1u);
    EXPECT_NEAR(state().touches()[0].position.x, 200.0f, 1e-3f);
    EXPECT_NEAR(state().touches()[0].position.y, 125.0f, 1e-3f);
    EXPECT_EQ(state().axis("Horizontal"), 0.0f);
    SDL_Event move = down;
    move.type = SDL_FINGERMOTION;
    move.tfinger.x = 0.24f;  // 40 px right: half a radius
    push(move);
    frame();
    EXPECT_NEAR(state().axis("Horizontal"), 0.5f, 1e-4f);
    ASSERT_EQ(state().touchSticks().size(), 1u);
    EXPECT_TRUE(state().touchSticks()[0].active);
    EXPECT_NEAR(state().touchSticks()[0].center.x, 200.0f, 1e-3f);

    // Copied from `down`, so the finger lifts where it landed. An ended touch is still listed for
    // the frame in which it lifts, while the stick has already returned to 0.
    SDL_Event up = down;
    up.type = SDL_FINGERUP;
    push(up);
    frame();
    EXPECT_EQ(state().touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(state().axis("Horizontal"), 0.0f);

    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 800;
    resize.window.data2 = 600;
    push(resize);
    frame();
    EXPECT_EQ(state().screenWidth(), 800);
    EXPECT_EQ(state().screenHeight(), 600);
}

struct RumbleLog {
    int calls = 0;
    Uint16 low = 0;
    Uint16 high = 0;
};

TEST_F(SdlInputTest, VirtualControllerHotPlugsDrivesAxesAndButtonsAndRumbles) {
    RumbleLog rumbleLog;
    SDL_VirtualJoystickDesc desc = tests::virtualPadDescription("Ironstride test pad");
    // SDL keeps this pointer for the callback, so the log has to live until the pad is detached.
    // The lambda captures nothing, since SDL takes a plain function pointer.
    desc.userdata = &rumbleLog;
    desc.Rumble = [](void* user, Uint16 low, Uint16 high) {
        auto* log = static_cast<RumbleLog*>(user);
        ++log->calls;
        log->low = low;
        log->high = high;
        return 0;
    };
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    frame();
    ASSERT_EQ(input->controllerCount(), 1);

    // Stick values have the dead zone cut off and the rest stretched back to 0..1: 16384 / 32767
    // is about 0.5, and (0.5 - 0.19) / 0.81 is about 0.38. 3000 / 32767 is about 0.09, below 0.19,
    // so Mouse X reads 0. SDL's y grows downward, so -32768 gives +1.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 16384);  // 0.5 -> past the 0.19 dead zone
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // fully up
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_RIGHTX, 3000);   // inside the dead zone
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    frame();
    EXPECT_NEAR(state().axis("Horizontal"), (16384.0f / 32767.0f - 0.19f) / 0.81f, 1e-4f);
    EXPECT_NEAR(state().axis("Vertical"), 1.0f, 1e-4f);
    EXPECT_EQ(state().axis("Mouse X"), 0.0f);
    EXPECT_TRUE(state().pressed(KeyCode::GamepadA));
    EXPECT_TRUE(state().held(KeyCode::GamepadRightTrigger));

    // Strengths 0..1 become SDL's 16-bit range: 0.5 * 65535 = 32767.5, cut to 32767, and 1.0 gives
    // 65535.
    input->rumble(0.5f, 1.0f, 0.25f);
    EXPECT_EQ(input->lastRumble().controllersReached, 1);
    EXPECT_EQ(rumbleLog.calls, 1);
    EXPECT_EQ(rumbleLog.low, 32767);
    EXPECT_EQ(rumbleLog.high, 65535);

    SDL_JoystickClose(joystick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    // Polling the removal must both drop the controller and release what it held, or GamepadA
    // would stay down for good.
    frame();
    EXPECT_EQ(input->controllerCount(), 0);
    EXPECT_TRUE(state().released(KeyCode::GamepadA));
    EXPECT_EQ(state().axis("Horizontal"), 0.0f);

    input->rumble(1.0f, 1.0f, 0.1f);  // nobody to rumble: still recorded
    EXPECT_EQ(input->rumbleCount(), 2);
    EXPECT_EQ(input->lastRumble().controllersReached, 0);
}

}  // namespace
}  // namespace engine::input
