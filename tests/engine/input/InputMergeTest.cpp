/*
 * Feeds an InputSystem scripted keys, mouse movement and touches, with no window or device, and
 * checks the single state that comes out. A test queues its input, runs beginFrame() and
 * endPolling(dt), then reads the state, so each expected number belongs to a known frame length.
 * Most tests share a small touch layout whose pixel sizes give round values; the fire button test
 * uses the default layout instead.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine::input {
namespace {

// Screen 1000 x 500. Stick centred at (250, 250) px with a radius of 100 px; a Space button over
// x 800..900, y 50..150; a drag pad over the top-right quarter; everything else is pointer.
InputBindings testBindings() {
    InputBindings b = InputBindings::defaults();
    // Only the touch layout is cleared; the default axes and keys stay and are what the keyboard
    // cases rely on.
    b.touch = {};
    // Positions are fractions of the width and height, but the radius is a fraction of the height:
    // 0.2 of 500 is 100 px.
    b.touch.sticks.push_back(TouchStick{{0.25f, 0.5f}, 0.2f, "Horizontal", "Vertical"});
    b.touch.buttons.push_back(TouchButton{{0.8f, 0.1f}, {0.1f, 0.2f}, KeyCode::Space});
    // The last number is the axis movement for each pixel dragged.
    b.touch.pads.push_back(TouchPad{{0.5f, 0.5f}, {0.5f, 0.5f}, "Mouse X", "Mouse Y", 0.5f});
    return b;
}

class InputMergeTest : public ::testing::Test {
protected:
    // The layout is stored in fractions, so the screen size must be known before any touch can be
    // matched to a control.
    InputMergeTest() : input(testBindings()) { input.setScreenSize(1000, 500); }

    void step(float dt = 0.1f) {
        input.beginFrame();
        input.endPolling(dt);
    }
    const InputState& state() const { return input.state(); }

    InputSystem input;
    // Refers into input, so it must stay declared after it: members are initialised in the order
    // of declaration.
    ScriptedInput& script = input.scripted();
};

TEST_F(InputMergeTest, TouchStickAndKeyboardMergeByLargestMagnitude) {
    struct Case {
        const char* what;
        glm::vec2 finger;  // stick touch position
        KeyCode key;       // key held with it
        float raw;         // Horizontal raw after one 0.1 s frame
        float smoothed;    // Horizontal smoothed (key ramps at 3 per second: 0.3 after one frame)
    };
    // Raw and smoothed values are merged separately and can differ in sign. In the first case the
    // finger is 50 px right of centre, so the stick gives 0.5. The key's raw -1 beats that, but
    // its smoothed value has only reached -0.3, so there the stick wins.
    const Case cases[] = {
        {"half right stick, left key", {300, 250}, KeyCode::A, -1.0f, 0.5f},
        {"0.6 left stick, right key", {190, 250}, KeyCode::D, 1.0f, -0.6f},
        {"full right stick, right key", {350, 250}, KeyCode::RightArrow, 1.0f, 1.0f},
        {"0.2 right stick, no key", {270, 250}, KeyCode::None, 0.2f, 0.2f},
    };
    for (const Case& c : cases) {
        // A new system for each case, so that key smoothing starts from 0.
        InputSystem fresh(testBindings());
        fresh.setScreenSize(1000, 500);
        fresh.scripted().touchBegin(1, c.finger);
        if (c.key != KeyCode::None) fresh.scripted().keyDown(c.key);
        fresh.beginFrame();
        fresh.endPolling(0.1f);
        EXPECT_NEAR(fresh.state().axisRaw("Horizontal"), c.raw, 1e-5f) << c.what;
        EXPECT_NEAR(fresh.state().axis("Horizontal"), c.smoothed, 1e-5f) << c.what;
    }
}

TEST_F(InputMergeTest, StickUpIsPositiveVerticalAndClampsToTheUnitCircle) {
    script.touchBegin(7, {250, 330});  // 80 px up
    step();
    EXPECT_NEAR(state().axis("Vertical"), 0.8f, 1e-5f);
    // The offset (300, 400) is 500 px long and is shortened to length 1, giving (0.6, 0.8).
    // Limiting each axis alone would give (1, 1) and lose the direction.
    script.touchMove(7, {250 + 300, 250 + 400});  // far outside, direction (0.6, 0.8)
    step();
    EXPECT_NEAR(state().axis("Horizontal"), 0.6f, 1e-5f);
    EXPECT_NEAR(state().axis("Vertical"), 0.8f, 1e-5f);
    script.touchEnd(7);
    step();
    // A lifted stick drops to 0 at once; only keys fall back gradually.
    EXPECT_EQ(state().axis("Vertical"), 0.0f);
}

TEST_F(InputMergeTest, KeySmoothingRampsSnapsAndFallsBack) {
    script.keyDown(KeyCode::D);
    step();
    EXPECT_NEAR(state().axis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_EQ(state().axisRaw("Horizontal"), 1.0f);
    step();
    step();
    step();
    // Four frames of 0.3 would make 1.2, so the ramp must stop at exactly 1.
    EXPECT_EQ(state().axis("Horizontal"), 1.0f);
    script.keyUp(KeyCode::D);
    // Without the snap the value would only come down from 1 to 0.7 in this frame.
    script.keyDown(KeyCode::A);  // reversal snaps through 0 first
    step();
    EXPECT_NEAR(state().axis("Horizontal"), -0.3f, 1e-5f);
    script.keyUp(KeyCode::A);
    step();
    EXPECT_NEAR(state().axis("Horizontal"), 0.0f, 1e-5f);  // gravity 3 per second
}

TEST_F(InputMergeTest, DeltaAxesAreUnclampedAndScriptedAxesOverride) {
    script.moveMouse({50, -10});
    step();
    EXPECT_NEAR(state().axis("Mouse X"), 5.0f, 1e-5f);  // 50 px * 0.1
    EXPECT_NEAR(state().axis("Mouse Y"), -1.0f, 1e-5f);
    step();
    EXPECT_EQ(state().axis("Mouse X"), 0.0f);  // movement lasts one frame

    // The override has to win over a key and a full stick that both push the other way, in the
    // smoothed and the raw value alike.
    script.setAxis("Horizontal", -0.25f);
    script.keyDown(KeyCode::D);
    script.touchBegin(1, {350, 250});
    step();
    EXPECT_EQ(state().axis("Horizontal"), -0.25f);
    EXPECT_EQ(state().axisRaw("Horizontal"), -0.25f);
    // The key and the finger are still down, so the axis returns to them as soon as the override
    // goes.
    script.clearAxis("Horizontal");
    step();
    EXPECT_EQ(state().axisRaw("Horizontal"), 1.0f);
}

TEST_F(InputMergeTest, PressedAndReleasedLastOneFrameAndTapsGiveBoth) {
    script.keyDown(KeyCode::Space);
    step();
    EXPECT_TRUE(state().pressed(KeyCode::Space));
    EXPECT_TRUE(state().held(KeyCode::Space));
    step();
    EXPECT_FALSE(state().pressed(KeyCode::Space));
    EXPECT_TRUE(state().held(KeyCode::Space));
    script.keyUp(KeyCode::Space);
    step();
    EXPECT_TRUE(state().released(KeyCode::Space));
    EXPECT_FALSE(state().held(KeyCode::Space));
    step();
    EXPECT_FALSE(state().released(KeyCode::Space));

    const auto notAKey = static_cast<KeyCode>(60000);  // e.g. a corrupt integer from content
    // A code outside the key range must be ignored without disturbing the valid tap that follows
    // in the same frame.
    script.keyDown(notAKey);
    script.tap(KeyCode::N);
    step();
    EXPECT_TRUE(state().pressed(KeyCode::N));
    EXPECT_TRUE(state().released(KeyCode::N));
    EXPECT_FALSE(state().held(KeyCode::N));
    EXPECT_FALSE(state().held(notAKey));
    EXPECT_FALSE(state().pressed(notAKey));
}

TEST_F(InputMergeTest, KeyHeldBySeveralSourcesReleasesWithTheLast) {
    script.touchBegin(1, {850, 100});  // Space button
    script.touchBegin(2, {820, 60});   // same button, second finger
    script.keyDown(KeyCode::Space);
    step();
    EXPECT_TRUE(state().pressed(KeyCode::Space));
    // Two of the three holders let go here, yet the key must stay held and report no release until
    // the last finger lifts.
    script.touchEnd(1);
    script.keyUp(KeyCode::Space);
    step();
    EXPECT_TRUE(state().held(KeyCode::Space));
    EXPECT_FALSE(state().released(KeyCode::Space));
    script.touchEnd(2);
    step();
    EXPECT_TRUE(state().released(KeyCode::Space));
}

TEST_F(InputMergeTest, TouchesReportPhasesIdsAndDrivePadAndPointer) {
    script.touchBegin(10, {600, 100});  // outside every control: moves the pointer, presses nothing
    script.touchBegin(11, {700, 400});  // drag pad
    step();
    ASSERT_EQ(state().touches().size(), 2u);
    // Ids are small numbers handed out by the system, not the script's own finger numbers 10 and
    // 11.
    EXPECT_EQ(state().touches()[0].id, 0);
    EXPECT_EQ(state().touches()[0].phase, TouchPhase::Began);
    EXPECT_FALSE(state().pointerHeld());
    EXPECT_EQ(state().pointerPosition(), glm::vec2(600, 100));

    script.touchMove(11, {720, 390});
    step();
    EXPECT_EQ(state().touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(state().touches()[1].phase, TouchPhase::Moved);
    EXPECT_EQ(state().touches()[1].delta, glm::vec2(20, -10));
    EXPECT_NEAR(state().axis("Mouse X"), 10.0f, 1e-5f);  // 20 px * 0.5
    EXPECT_NEAR(state().axis("Mouse Y"), -5.0f, 1e-5f);

    script.touchEnd(10);
    step();
    // An ended touch stays in the list for one more frame, so that readers can see it end.
    EXPECT_EQ(state().touches()[0].phase, TouchPhase::Ended);
    // The pointer was only moved and never held, so there is nothing to release.
    EXPECT_FALSE(state().pointerReleased());
    EXPECT_EQ(state().axis("Mouse X"), 0.0f);

    script.touchBegin(12, {100, 50});  // takes the lowest free id again
    step();
    ASSERT_EQ(state().touches().size(), 2u);
    EXPECT_EQ(state().touches()[0].id, 0);
    EXPECT_EQ(state().touches()[0].phase, TouchPhase::Began);
    // Finger 11 is still down and keeps id 1; a touch's id must not change while others come and
    // go.
    EXPECT_EQ(state().touches()[1].id, 1);
}

// On a phone only the fire buttons fire: a tap on the pause button, the top strip or the gap
// between the stick's zone and the aim pad holds no pointer button, which the guns read.
TEST(TouchFire, OnlyTheFireButtonsHoldTheFireKeys) {
    struct Case {
        const char* what;
        glm::vec2 at;  // fraction of the screen, origin bottom-left
        bool fires0;
        bool fires1;
    };
    const auto centre = [](const TouchRect& r) { return r.min + r.size * 0.5f; };
    const Case cases[] = {
        {"pause button, top left", {0.04f, 0.93f}, false, false},
        {"top strip, right", {0.8f, 0.95f}, false, false},
        {"gap between stick and aim pad", {0.475f, 0.4f}, false, false},
        {"aim pad", {0.7f, 0.6f}, false, false},
        {"fire button", centre(kTouchFire0), true, false},
        {"second fire button", centre(kTouchFire1), false, true},
    };
    // The two screens have different shapes, about 2.22 and 1.78 to 1, so a layout that fits only
    // one of them fails here.
    for (const glm::vec2 screen : {glm::vec2(2400, 1080), glm::vec2(1280, 720)}) {
        for (const Case& c : cases) {
            // Built with the default bindings, since the layout under test is the one players get.
            InputSystem input;
            input.setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
            // Touches are given in pixels: the pause case is at (96, 1004.4) on the larger screen.
            input.scripted().touchBegin(1, c.at * screen);
            input.beginFrame();
            input.endPolling(1.0f / 60.0f);
            EXPECT_EQ(input.state().pointerHeld(0), c.fires0) << c.what << " at " << screen.x;
            EXPECT_EQ(input.state().pointerHeld(1), c.fires1) << c.what << " at " << screen.x;
            EXPECT_EQ(input.state().touches().size(), 1u) << c.what;  // the UI still sees the touch
        }
    }
}

TEST_F(InputMergeTest, UnknownAxisReadsZeroWithOneWarning) {
    log::Capture capture;
    EXPECT_EQ(state().axis("Jump"), 0.0f);
    EXPECT_EQ(state().axisRaw("Jump"), 0.0f);
    // Both reads ask for the same unknown name, and a misspelt axis read every frame must not fill
    // the log.
    EXPECT_EQ(capture.count(log::Level::Warn, "input: no axis named \"Jump\""), 1);
}

}  // namespace
}  // namespace engine::input
