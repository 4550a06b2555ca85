// The same intent from the keyboard, the phone's touch controls and a game controller plugged
// in mid-game gives the same axis values and key codes, so game code never asks which device
// the player holds.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <functional>

#include "engine/input/InputSystem.h"
#include "tests/support/VirtualPad.h"

namespace engine::input {
namespace {

// The screen size turns the layout's fractions into pixels: x scales with the width and y with the
// height, while the stick radius below is taken from the height alone.
constexpr int kWidth = 2400;
constexpr int kHeight = 1080;

// Runs a real InputSystem against a virtual SDL controller, with keys and touches coming from the
// system's own script. A test calls plugPad() when it wants a controller, changes device state,
// then calls frame() to let the change reach the input state. Nothing set between frames is
// visible before the next frame().
class DeviceParity : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL drops joystick presses while the process has no focused window, and this fixture
        // opens none, so the hint must be set before the controller subsystem starts.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        input = std::make_unique<InputSystem>();
        input->setScreenSize(kWidth, kHeight);
    }
    void TearDown() override {
        // The handle is closed before its device is detached. A test that unplugs the pad itself
        // has reset both fields, so neither step runs twice.
        if (pad) SDL_JoystickClose(pad);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        // The input system must be destroyed while SDL is still initialised, hence the explicit
        // reset rather than leaving it to the fixture's destructor.
        input.reset();
        SDL_Quit();
    }

    // One full game frame. Polling pumps SDL, which turns virtual button and axis changes and
    // device arrivals into events, and endPolling() then settles the state the tests read, with a
    // fixed step of 1/60 s.
    void frame() {
        input->beginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            input->handleSdlEvent(e);
        input->endPolling(1.0f / 60.0f);
    }

    /// Plugs a virtual game controller in, as a player would mid-game.
    void plugPad() {
        SDL_VirtualJoystickDesc desc = tests::virtualPadDescription("Ironstride parity pad");
        device = SDL_JoystickAttachVirtualEx(&desc);
        // A failed assertion returns from this helper only, so the calling test carries on with
        // pad still null.
        ASSERT_GE(device, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
    }

    // Maps a fraction of the screen to pixels: {0.2, 0.3} becomes (480, 324).
    glm::vec2 pixels(glm::vec2 fraction) const { return fraction * glm::vec2(kWidth, kHeight); }

    std::unique_ptr<InputSystem> input;
    // SDL device indices start at 0, so -1 marks that nothing is attached.
    int device = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(DeviceParity, AControllerPluggedInMidGameWorksInTheFirstFrame) {
    frame();
    ASSERT_EQ(input->controllerCount(), 0);
    plugPad();
    // Button and stick are set before the system has seen the device at all, so the single frame
    // that follows has to notice the controller and read its state too.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    // SDL's stick Y axis grows downwards, so the lowest value is a stick pushed fully up and must
    // read as +1.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    frame();
    EXPECT_EQ(input->controllerCount(), 1);
    EXPECT_TRUE(input->state().pressed(KeyCode::Space));
    EXPECT_NEAR(input->state().axis("Vertical"), 1.0f, 1e-4f);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    frame();
    EXPECT_TRUE(input->state().released(KeyCode::Space));

    // The stick is still fully up when the device goes, so the zero expected below has to come
    // from the disconnection and not from a stick moving back.
    SDL_JoystickDetachVirtual(device);
    pad = nullptr;  // detaching closes SDL's side
    device = -1;
    frame();
    EXPECT_EQ(input->controllerCount(), 0);
    EXPECT_EQ(input->state().axis("Vertical"), 0.0f);
}

TEST_F(DeviceParity, KeyboardTouchAndControllerGiveTheSameValuesForTheSameIntent) {
    plugPad();
    frame();
    ScriptedInput& script = input->scripted();
    const glm::vec2 thumb = pixels({0.2f, 0.3f});
    // The radius is 0.16 of the height, 172.8 px. A drag of that length is a full deflection.
    const float radius = 0.16f * kHeight;

    // One action with a callback for each device. A non-null axis means value is compared and key
    // is ignored. release undoes all three devices at once, so it fits whichever one was used.
    struct Intent {
        const char* name;
        std::function<void()> keyboard, touch, pad, release;
        const char* axis;  // null: a key intent
        float value;
        KeyCode key;
    };
    // A key held by a keyboard key, a touch button and a controller button alike.
    const auto button = [&](const char* name, KeyCode key, TouchRect rect, SDL_GameControllerButton b,
                            const char* axis = nullptr, float value = 0.0f) {
        // key, rect and b are parameters that end with this call, so the stored callbacks copy
        // them. With an axis given, the key is stored as None and the loop checks the axis
        // instead.
        return Intent{name,
                      [&, key] { script.keyDown(key); },
                      [&, rect] { script.touchBegin(2, pixels(rect.min + rect.size * 0.5f)); },
                      [&, b] { SDL_JoystickSetVirtualButton(pad, b, SDL_PRESSED); },
                      [&, b] {
                          script.releaseAll();
                          script.touchEnd(2);
                          SDL_JoystickSetVirtualButton(pad, b, SDL_RELEASED);
                      },
                      axis,
                      value,
                      axis ? KeyCode::None : key};
    };
    const Intent intents[] = {
        {"walk forward", [&] { script.keyDown(KeyCode::W); },
         [&] {
             script.touchBegin(1, thumb);
             // Touch positions have their origin at the bottom, so adding to y pushes the stick
             // up, the opposite sign to the controller's axis below.
             script.touchMove(1, thumb + glm::vec2(0.0f, radius));
         },
         [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768); },
         [&] {
             script.releaseAll();
             script.touchEnd(1);
             SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
         },
         "Vertical", 1.0f, KeyCode::None},
        {"strafe left", [&] { script.keyDown(KeyCode::A); },
         [&] {
             script.touchBegin(1, thumb);
             script.touchMove(1, thumb - glm::vec2(2.0f * radius, 0.0f));  // past the rim: clamped
         },
         [&] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768); },
         [&] {
             script.releaseAll();
             script.touchEnd(1);
             SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
         },
         "Horizontal", -1.0f, KeyCode::None},
        {"jump", [&] { script.keyDown(KeyCode::Space); },
         [&] { script.touchBegin(2, pixels(kTouchJump.min + kTouchJump.size * 0.5f)); },
         [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED); },
         [&] {
             script.releaseAll();
             script.touchEnd(2);
             SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
         },
         nullptr, 0.0f, KeyCode::Space},
        {"run", [&] { script.keyDown(KeyCode::LeftShift); },
         [&] { script.touchBegin(2, pixels(kTouchRun.min + kTouchRun.size * 0.5f)); },
         [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED); },
         [&] {
             script.releaseAll();
             script.touchEnd(2);
             SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, SDL_RELEASED);
         },
         nullptr, 0.0f, KeyCode::LeftShift},
        {"next target", [&] { script.keyDown(KeyCode::Tab); },
         [&] { script.touchBegin(2, pixels(kTouchTarget.min + kTouchTarget.size * 0.5f)); },
         [&] { SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_PRESSED); },
         [&] {
             script.releaseAll();
             script.touchEnd(2);
             SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_RELEASED);
         },
         nullptr, 0.0f, KeyCode::Tab},
        button("auto-aim on or off", KeyCode::T, kTouchAutoAim, SDL_CONTROLLER_BUTTON_Y),
        button("next camera view", KeyCode::RightBracket, kTouchView, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
        button("zoom in", KeyCode::Equals, kTouchZoomIn, SDL_CONTROLLER_BUTTON_DPAD_UP, "Mouse ScrollWheel",
               1.0f),
        button("zoom out", KeyCode::Minus, kTouchZoomOut, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
               "Mouse ScrollWheel", -1.0f),
    };
    for (const Intent& intent : intents) {
        // The order matches names, so a failure message blames the right device.
        const std::function<void()>* devices[] = {&intent.keyboard, &intent.touch, &intent.pad};
        const char* names[] = {"keyboard", "touch", "controller"};
        for (int d = 0; d < 3; ++d) {
            (*devices[d])();
            frame();
            // A press lasts one frame, so it is read now, before the axis branch runs a second
            // frame.
            const bool pressed = intent.key != KeyCode::None && input->state().pressed(intent.key);
            if (intent.axis) {
                frame();  // the touch stick is centred first, then deflected
                // The raw value is compared because the smoothed one ramps for keys: at 3 per
                // second, two frames would reach only 0.1, while a stick is at full value at once.
                EXPECT_NEAR(input->state().axisRaw(intent.axis), intent.value, 1e-4f)
                    << intent.name << " by " << names[d];
            } else {
                EXPECT_TRUE(pressed) << intent.name << " by " << names[d];
                EXPECT_TRUE(input->state().held(intent.key)) << intent.name << " by " << names[d];
            }
            intent.release();
            // Half a second lets a smoothed axis fall back to exactly 0, so the next device starts
            // from rest.
            for (int i = 0; i < 30; ++i)
                frame();
            if (intent.axis) {
                EXPECT_EQ(input->state().axis(intent.axis), 0.0f) << intent.name << " let go";
            } else {
                EXPECT_FALSE(input->state().held(intent.key)) << intent.name << " let go";
            }
        }
    }
}

TEST_F(DeviceParity, TheRightStickAimsThroughAResponseCurve) {
    plugPad();
    frame();
    // The expected values come from the binding in use, so the test still holds when the default
    // dead zone, exponent or scale is tuned.
    const AxisBinding& look = *input->bindings().findAxis("Look X");
    struct Case {
        Sint16 raw;
        float expected;
    };
    // Deflection beyond the dead zone is stretched to 0..1, then raised to the exponent and
    // scaled. With a dead zone of 0.19 and an exponent of 2, for example, 0.595 gives 0.405 / 0.81
    // = 0.5, then 0.25 of the scale. Valid only for v at or above the dead zone.
    const auto curved = [&](float v) {
        const float past = (v - look.deadZone) / (1.0f - look.deadZone);
        return std::pow(past, look.responseExponent) * look.controllerScale;
    };
    // 3000 is about 0.09 of full deflection and 16384 about half. The negative end of the range is
    // one step longer than the positive, and both ends must give the full rate.
    const Case cases[] = {
        {3000, 0.0f},  // inside the dead zone
        {16384, curved(16384.0f / 32767.0f)},
        {32767, look.controllerScale},
        {-32768, -look.controllerScale},
    };
    // With an exponent of 1 the response would be a straight line and the cases above would not
    // show a curve.
    EXPECT_GT(look.responseExponent, 1.0f);
    for (const Case& c : cases) {
        // Each case sets an absolute stick position, so the stick need not return to centre in
        // between.
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, c.raw);
        frame();
        EXPECT_NEAR(input->state().axis("Look X"), c.expected, 1e-3f) << c.raw;
        EXPECT_EQ(input->state().axis("Mouse X"), 0.0f) << "the stick is no movement of the pointer";
    }
    // Half deflection past the dead zone aims at a quarter of the full rate, not half.
    EXPECT_LT(curved(0.595f), 0.3f * look.controllerScale);
}

}  // namespace
}  // namespace engine::input
