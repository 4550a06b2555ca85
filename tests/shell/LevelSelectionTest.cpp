/*
 * Walks through the mode and level selection screen by clicking its buttons and checks what gets
 * stored, which adverts are requested and which scene follows. Choosing a mode writes Mode to the
 * store, choosing a level writes CurrentLevel, and the gameplay scene then reads both along with
 * the stored robot. Values set up by a test must be written before open(), which loads the scene
 * and runs its first frame. Adverts are counted only in tests that call installAds.
 */
#include "engine/ui/Button.h"
#include "shell/ZN_LevelSelection.h"
#include "tests/shell/ShellFixture.h"

namespace {

class LevelSelection : public ShellFixture {
protected:
    // The frame after loading lets the screen sort its buttons and set their locks. The checks are
    // EXPECT and not ASSERT because ASSERT can only be used in functions returning void.
    ZN_LevelSelection& open() {
        EXPECT_TRUE(h.load("ZN_LevelSelection"));
        h.step();
        EXPECT_NE(ZN_LevelSelection::instance(h.runtime()), nullptr);
        return *ZN_LevelSelection::instance(h.runtime());
    }
    // Button names count from 1, so the button for level index i is level(i + 1).
    static std::string level(int number) { return "/Canvas/LevelSelection/Levels/" + std::to_string(number); }
    int interstitials = 0;
    std::vector<std::string> videos;
    void installAds() {
        stubAds.interstitial = [this] { ++interstitials; };
        stubAds.video = [this](const std::string& k) { videos.push_back(k); };
        ShellServices::adProvider().install(*services, stubAds);
    }
};

TEST_F(LevelSelection, LevelButtonsOpenUpToTheStoredCountAndThePlayableLevels) {
    struct Case {
        int storedLevel;
        int open;
    };
    // The open count is the smaller of the stored count and the six playable levels, so a stored
    // 10 opens 6.
    for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{10, 6}}) {
        SCOPED_TRACE(c.storedLevel);
        data.setLevel(c.storedLevel);
        ZN_LevelSelection& screen = open();
        ASSERT_EQ(screen.LevelButtons.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(screen.LevelButtons[i]->interactable, i < c.open) << i;
            EXPECT_EQ(h.find(level(i + 1) + "/Lock")->activeSelf(), i >= c.open) << i;
        }
    }
}

TEST_F(LevelSelection, ALockedLevelCannotBeEnteredAndAnOpenOneStartsThroughTheLoader) {
    installAds();
    open();
    ASSERT_TRUE(h.click("/Canvas/ModeSelection/Mode1"));
    EXPECT_EQ(h.store().getInt("Mode", 0), 1);
    EXPECT_TRUE(active("/Canvas/LevelSelection"));
    // click returns false for a button that is not interactable, and the checks after it show that
    // the refused click neither started the loader nor changed CurrentLevel.
    EXPECT_FALSE(h.click(level(2)));
    EXPECT_FALSE(active("/Canvas/LoadingScreen"));
    EXPECT_EQ(data.CurrentLevel, 1);
    ASSERT_TRUE(h.click(level(1)));
    EXPECT_EQ(data.CurrentLevel, 0);
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(LoadScene::SceneName, "ZN_Gameplay");
    EXPECT_TRUE(h.runUntil([&] { return h.runtime().activeSceneName() == "ZN_Gameplay"; }, 1.0f));
}

TEST_F(LevelSelection, LockedModesAskForTheirVideoAndStayUnlockedAfterTheReward) {
    installAds();
    ZN_LevelSelection& screen = open();
    EXPECT_TRUE(active("/Canvas/ModeSelection/Mode3/Locked"));
    ASSERT_TRUE(h.click("/Canvas/ModeSelection/Mode3"));
    EXPECT_EQ(videos, std::vector<std::string>{"Mode3"});
    EXPECT_TRUE(active("/Canvas/ModeSelection"));
    EXPECT_EQ(h.store().getInt("Mode", 0), 0);
    // The stub only records the requested key, so the test calls unlockMode itself in place of the
    // video's reward. Opening the screen again then shows that the unlock comes from the store,
    // where it is kept as 2.
    screen.unlockMode(3);
    EXPECT_FALSE(active("/Canvas/ModeSelection/Mode3/Locked"));
    EXPECT_EQ(h.store().getInt("UnlockMode3", 0), 2);
    open();
    EXPECT_FALSE(active("/Canvas/ModeSelection/Mode3/Locked"));
    EXPECT_TRUE(active("/Canvas/ModeSelection/Mode4/Locked"));
    ASSERT_TRUE(h.click("/Canvas/ModeSelection/Mode3"));
    EXPECT_EQ(h.store().getInt("Mode", 0), 3);
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(LoadScene::SceneName, "ZN_Gameplay");
}

TEST_F(LevelSelection, ModeTwoShowsNoAdvertAndModeFourStartsTheFirstLevelWithOne) {
    installAds();
    open();
    ASSERT_TRUE(h.click("/Canvas/ModeSelection/Mode2"));
    EXPECT_EQ(h.store().getInt("Mode", 0), 2);
    EXPECT_EQ(h.store().getInt("playMode", 0), 2);
    EXPECT_EQ(interstitials, 0);
    EXPECT_TRUE(active("/Canvas/LoadingScreen"));

    // This is the value that unlocking a mode stores, written before the screen opens. Mode 2
    // showed no advert, so the single one counted at the end belongs to mode 4.
    h.store().setInt("UnlockMode4", 2);
    ZN_LevelSelection& screen = open();
    screen.playMode(4);
    EXPECT_EQ(h.store().getInt("Mode", 0), 4);
    EXPECT_EQ(data.CurrentLevel, 0);
    EXPECT_EQ(interstitials, 1);
}

TEST_F(LevelSelection, ButtonsAreSortedByTheNumberInTheirNames) {
    ASSERT_TRUE(h.load("ZN_LevelSelection"));
    // Reverse two buttons in scene order before the screen starts: sorting restores them.
    engine::Node* three = h.find(level(3));
    // Button 3 now comes first among its siblings, so a list taken in scene order would be wrong.
    // It has to move before the first frame, when the sorting happens, which is why open() is not
    // used here.
    three->setSiblingIndex(0);
    h.step();
    ZN_LevelSelection& screen = *ZN_LevelSelection::instance(h.runtime());
    ASSERT_EQ(screen.LevelButtons.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(screen.LevelButtons[i]->node()->name(), std::to_string(i + 1));
}

TEST_F(LevelSelection, BackFromLevelsShowsTheModesAndBackFromModesLeavesForRobots) {
    open();
    ASSERT_TRUE(h.click("/Canvas/ModeSelection/Mode1"));
    ASSERT_TRUE(h.click("/Canvas/LevelSelection/Back"));
    EXPECT_TRUE(active("/Canvas/ModeSelection"));
    EXPECT_FALSE(active("/Canvas/LevelSelection"));
    ASSERT_TRUE(h.click("/Canvas/ModeSelection/Back"));
    EXPECT_TRUE(h.runUntil([&] { return h.runtime().activeSceneName() == "ZN_PlayerSelection"; }, 1.0f));
}

TEST_F(LevelSelection, TheStoredRobotAndModeReachTheGameplayScene) {
    data.setfinalPlayer(2);
    // Three open levels are needed for button 3 to accept the click. That button stands for index
    // 2, so the gameplay scene must show Level2.
    data.setLevel(3);
    open();
    ASSERT_TRUE(h.click("/Canvas/ModeSelection/Mode1"));
    ASSERT_TRUE(h.click(level(3)));
    ASSERT_TRUE(h.runUntil([&] { return h.runtime().activeSceneName() == "ZN_Gameplay"; }, 1.0f));
    h.step();
    EXPECT_TRUE(active("/Robots/Robot2"));
    EXPECT_FALSE(active("/Robots/Robot0"));
    EXPECT_TRUE(active("/Levels/Level2"));
    EXPECT_FALSE(active("/Levels/Level1"));
}

}  // namespace
