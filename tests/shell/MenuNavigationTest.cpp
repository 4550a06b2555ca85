/*
 * Feeds scripted keys, stick and pointer moves to the main menu and checks which button has the
 * focus and that the focus frame surrounds it. Input takes effect when a frame is stepped, so each
 * check follows a step. The focus carries over from one input to the next, which makes every
 * expected path depend on the inputs before it.
 */
#include "engine/input/ScriptedInput.h"
#include "engine/platform/QuitRequest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "shell/MenuNavigation.h"
#include "tests/shell/ShellFixture.h"

namespace {

using engine::input::KeyCode;

class Navigation : public ShellFixture {
protected:
    // The returned reference points into the loaded scene, so it must not be kept across another
    // load.
    MenuNavigation& openMenu() {
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one.
        EXPECT_TRUE(h.load("ZN_MainMenu"));
        h.step(2);
        return *h.find("/Canvas")->getComponent<MenuNavigation>();
    }
    void tap(KeyCode key) {
        h.input().tap(key);
        h.step();
    }
    // With no focus this gives an empty string, so a comparison fails with a readable message
    // instead of following a null pointer.
    std::string focusedPath(MenuNavigation& nav) {
        return nav.focused() ? nav.focused()->node()->path() : "";
    }
};

TEST_F(Navigation, ArrowsMoveTheFocusAndTheFrameFollowsIt) {
    MenuNavigation& nav = openMenu();
    EXPECT_EQ(focusedPath(nav), "/Canvas/Play");
    struct Step {
        KeyCode key;
        const char* focus;
    };
    // The coin video is inactive without an orchestrator, so the focus passes over it; right of
    // the column stand the coin-video ladder and, at the edge, the promotions opener.
    const Step steps[] = {{KeyCode::DownArrow, "/Canvas/Settings"},
                          {KeyCode::DownArrow, "/Canvas/MoreGames"},
                          {KeyCode::RightArrow, "/Canvas/Exit"},
                          {KeyCode::UpArrow, "/Canvas/Settings"},
                          {KeyCode::GamepadDpadUp, "/Canvas/Play"},
                          {KeyCode::RightArrow, "/Canvas/CoinVideos/Video1"},
                          {KeyCode::RightArrow, "/Canvas/MoreFromUs"},
                          {KeyCode::RightArrow, "/Canvas/MoreFromUs"},
                          {KeyCode::LeftArrow, "/Canvas/CoinVideos/Video1"},
                          {KeyCode::LeftArrow, "/Canvas/Play"},
                          {KeyCode::GamepadDpadDown, "/Canvas/Settings"}};
    // Each row starts where the one before ended, so adding, dropping or moving a row changes what
    // the later rows must expect. The repeated RightArrow on MoreFromUs checks that the focus
    // stays put at the edge instead of wrapping round.
    for (const Step& s : steps) {
        tap(s.key);
        EXPECT_EQ(focusedPath(nav), s.focus);
    }
    // The frame surrounds the focused button.
    const auto frame = h.find("/Canvas/FocusFrame")->getComponent<engine::ui::RectTransform>()->screenQuad();
    // Settings is where the last row leaves the focus; a new last row needs this path changed too.
    const auto button = h.find("/Canvas/Settings")->getComponent<engine::ui::RectTransform>()->screenQuad();
    EXPECT_TRUE(active("/Canvas/FocusFrame"));
    EXPECT_NEAR(frame.centre.x, button.centre.x, 0.5f);
    EXPECT_NEAR(frame.centre.y, button.centre.y, 0.5f);
    // With the centres matching, being larger on both axes means the frame shows on all four
    // sides.
    EXPECT_GT(frame.size.x, button.size.x);
    EXPECT_GT(frame.size.y, button.size.y);
}

TEST_F(Navigation, TheStickMovesOneStepPerPush) {
    MenuNavigation& nav = openMenu();
    h.input().setAxis("Vertical", -1.0f);
    // The stick is held for five frames, yet the focus may move only from Play to Settings.
    h.step(5);
    EXPECT_EQ(focusedPath(nav), "/Canvas/Settings");
    // The stick has to be seen at rest for a frame; otherwise the second push would be a
    // continuation of the first and move nothing.
    h.input().setAxis("Vertical", 0.0f);
    h.step();
    h.input().setAxis("Vertical", -1.0f);
    h.step();
    EXPECT_EQ(focusedPath(nav), "/Canvas/MoreGames");
    h.input().clearAxes();
}

TEST_F(Navigation, EnterPressesAndEscapeBacksOutOfTheOpenDialogueFirst) {
    MenuNavigation& nav = openMenu();
    // The focus starts on Play, so one step down puts Settings under the Return key.
    tap(KeyCode::DownArrow);
    tap(KeyCode::Return);
    EXPECT_TRUE(active("/Canvas/SettingDialogue"));
    h.step();
    // Inside the dialogue only its own buttons take the focus.
    EXPECT_TRUE(nav.focused()->node()->isDescendantOf(*h.find("/Canvas/SettingDialogue")));
    // Checked after every press, so that a focus which slips out to the menu and comes back is
    // noticed too.
    for (int i = 0; i < 8; ++i) {
        tap(KeyCode::DownArrow);
        EXPECT_TRUE(nav.focused()->node()->isDescendantOf(*h.find("/Canvas/SettingDialogue")));
    }
    tap(KeyCode::Escape);
    EXPECT_FALSE(active("/Canvas/SettingDialogue"));
    tap(KeyCode::GamepadB);  // nothing open: the menu's own back is its exit button
    EXPECT_TRUE(active("/Canvas/ExitDialogue"));
    // The same key that opens nothing here must close the question the back button has just
    // raised.
    tap(KeyCode::Escape);
    EXPECT_FALSE(active("/Canvas/ExitDialogue"));
}

}  // namespace

namespace {

TEST_F(Navigation, TheExitQuestionOpensOnNo) {
    MenuNavigation& nav = openMenu();
    ASSERT_TRUE(h.click("/Canvas/Exit"));
    h.step();
    EXPECT_EQ(focusedPath(nav), "/Canvas/ExitDialogue/Box/No");
    // Return straight after opening answers No, so a second press by habit does not quit the game.
    tap(KeyCode::Return);
    EXPECT_FALSE(active("/Canvas/ExitDialogue"));
    EXPECT_FALSE(engine::platform::quitRequested());
}

TEST_F(Navigation, TheFocusFollowsTheMouseWhenItMoves) {
    MenuNavigation& nav = openMenu();
    // Gives a node's centre in screen coordinates, the space in which the pointer is moved.
    auto centre = [&](const char* path) {
        return h.find(path)->getComponent<engine::ui::RectTransform>()->screenQuad().centre;
    };
    h.input().movePointer(centre("/Canvas/Exit"));
    h.step();
    EXPECT_EQ(focusedPath(nav), "/Canvas/Exit");
    tap(KeyCode::UpArrow);  // the keys carry on from where the mouse left the focus
    EXPECT_EQ(focusedPath(nav), "/Canvas/Settings");
    h.step(3);  // a mouse that stays put does not take the focus back
    EXPECT_EQ(focusedPath(nav), "/Canvas/Settings");
    h.input().movePointer(centre("/Canvas/Logo/Tagline"));  // over no button: the focus stays
    h.step();
    EXPECT_EQ(focusedPath(nav), "/Canvas/Settings");
}

TEST_F(Navigation, TheFrameSurroundsItsButtonWithABannerUp) {
    MenuNavigation& nav = openMenu();
    for (float bottom : {0.0f, 100.0f, 160.0f}) {
        SCOPED_TRACE(bottom);
        // The inset changes while the menu is open, so the frame has to follow a button whose
        // place on screen may have shifted.
        engine::ui::Canvas::setSafeAreaInsets({bottom, 0.0f});
        tap(KeyCode::DownArrow);
        h.step();
        ASSERT_NE(nav.focused(), nullptr);
        const auto frame =
            h.find("/Canvas/FocusFrame")->getComponent<engine::ui::RectTransform>()->screenQuad();
        const auto button = nav.focused()->node()->getComponent<engine::ui::RectTransform>()->screenQuad();
        EXPECT_NEAR(frame.centre.x, button.centre.x, 0.5f);
        EXPECT_NEAR(frame.centre.y, button.centre.y, 0.5f);
        EXPECT_GT(frame.size.y, button.size.y);
        // Returns the focus from Settings to Play, so every inset is tried with the same move.
        tap(KeyCode::UpArrow);
    }
    // The insets are static and would otherwise shift the canvas in tests that run later.
    engine::ui::Canvas::setSafeAreaInsets({});
}

}  // namespace
