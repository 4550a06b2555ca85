/*
 * Plays the gameplay scene through the shell fixture and checks how a level starts, counts down,
 * ends, pays out and hands over to the next scene. A test first writes the mode, robot or unlocked
 * count to the store, then playLevel loads the scene with those values, and h.advance moves the
 * clock between checks of HUD text, panels, events and balances. Level numbers passed to playLevel
 * and kept in CurrentLevel count from zero, while the stored Level is a count of open levels. The
 * suites GameController, Interstitials and MainMenu are aliases of one fixture, so they share its
 * helpers and advert and review stubs.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "hud/HudPalette.h"
#include "shell/StoredKeys.h"
#include "tests/shell/ShellFixture.h"

namespace {

using engine::Time;
using Halden::Skirmish::Radar::hudColour;
using Halden::Skirmish::Radar::HudRole;
using GameController = ShellFixture;

TEST_F(GameController, OneMinuteLevelCountsDownTurnsRedAndFailsAtZero) {
    playLevel(0);                     // 1 min 0 s
    EXPECT_EQ(timerText(), "00:59");  // the first tick runs at once
    auto* label = h.find("/Canvas/HUD/TimeGroup/Timer/Text")->getComponent<engine::ui::Text>();
    // The tick at load has already taken one second, so 43 more leave 59 - 43 = 16 with the label
    // still white. The next tick shows 15 and switches the colour, which pins the threshold
    // between those two values.
    h.advance(43.0f);
    EXPECT_EQ(timerText(), "00:16");
    EXPECT_EQ(label->color, glm::vec4(1.0f));
    h.advance(1.0f);
    EXPECT_EQ(timerText(), "00:15");
    EXPECT_EQ(label->color, hudColour(HudRole::Warning));
    int failed = 0;
    // Connecting this late loses nothing, because the event is raised by the tick that reaches
    // zero. The 14 ticks from 15 down to 1 must leave the counter at 0.
    ZN_GameController::instance(h.runtime())->LevelFailedEvent.connect([&] { ++failed; });
    h.advance(14.0f);
    EXPECT_EQ(timerText(), "00:01");
    EXPECT_EQ(failed, 0);
    h.advance(1.0f);
    EXPECT_EQ(timerText(), "00:00");
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(active("/Canvas/LevelFailedText"));
    EXPECT_FALSE(active("/Canvas/LevelFailed"));
    // Failure has two stages: the text banner appears with the last tick, and the panel replaces
    // the wait about a second later. The panel also sets the time scale to 0, so the further 5 s
    // below must change nothing.
    h.advance(1.1f);
    EXPECT_TRUE(active("/Canvas/LevelFailed"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(timerText(), "00:00");  // never below zero on the failure panel
    h.advance(5.0f);
    EXPECT_EQ(failed, 1);  // only the tick from 1 to 0 fails the level
    EXPECT_EQ(timerText(), "00:00");
}

TEST_F(GameController, CompletionStopsTheCountdownAndNeitherOutcomeOverturnsTheOther) {
    ZN_GameController& c = playLevel(1);  // 47 s, 100 coins
    // The 47 s level shows 46 after its first tick, and 45.5 s hold 45 whole ticks, so one second
    // is left. The extra half second keeps the check away from a tick boundary.
    h.advance(45.5f);
    EXPECT_EQ(timerText(), "00:01");
    int failed = 0;
    c.LevelFailedEvent.connect([&] { ++failed; });
    c.levelCompleted();  // with one second left
    // Three seconds are longer than both the remaining second and the wait before the panel, so a
    // countdown that kept running would have failed the level by now.
    h.advance(3.0f);
    EXPECT_EQ(timerText(), "00:01");
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(active("/Canvas/LevelFailedText"));
    EXPECT_FALSE(active("/Canvas/LevelFailed"));
    EXPECT_TRUE(active("/Canvas/LevelComplete"));
    EXPECT_EQ(c.outcome(), ZN_GameController::Outcome::Completed);

    ZN_GameController& again = playLevel(1);
    // 46 s bring the shown 46 to zero and about one more second opens the failure panel, so 48 s
    // end with the level fully failed.
    h.advance(48.0f);
    EXPECT_EQ(again.outcome(), ZN_GameController::Outcome::Failed);
    // The first half of the test has already paid a reward, so the balance is compared with this
    // snapshot and not with a fixed number.
    const int coins = data.Coins();
    again.levelCompleted();  // a late completion after the level failed
    h.advance(2.0f);
    EXPECT_EQ(data.Coins(), coins);
    EXPECT_FALSE(active("/Canvas/LevelComplete"));
    EXPECT_FALSE(active("/Canvas/LevelCompleteText"));
    EXPECT_TRUE(active("/Canvas/LevelFailed"));
}

TEST_F(GameController, UntimedLevelHidesTimerAndNeverTicks) {
    ZN_GameController& c = playLevel(2);
    EXPECT_FALSE(active("/Canvas/HUD/TimeGroup/Timer"));
    EXPECT_FALSE(c.isTimerEnabled);
    // Several seconds pass so that a countdown started by mistake would show up as text in time or
    // a changed LevelTime.
    h.advance(3.0f);
    EXPECT_EQ(c.time, "");
    EXPECT_FLOAT_EQ(c.LevelTime, 0.0f);
}

// Level 1 has a 47 s countdown in the level modes, yet modes 2 and 3 must start no timer for it.
// The scene's robots stay present but inactive and the levels stay in place, whereas a level mode
// removes the ones not chosen.
TEST_F(GameController, FreeModesLeaveRobotsAndLevelsAsAuthored) {
    for (int mode : {2, 3}) {
        h.store().setInt("Mode", mode);
        ZN_GameController& c = playLevel(1);
        h.advance(2.0f);
        for (int i = 0; i < 4; ++i) {
            const std::string robot = "/Robots/Robot" + std::to_string(i);
            // find returns inactive nodes too, so a null result means the node was removed, and
            // visibility has to be checked separately through activeSelf.
            ASSERT_NE(h.find(robot), nullptr) << robot;
            EXPECT_FALSE(h.find(robot)->activeSelf()) << robot;
        }
        for (int i = 0; i < 6; ++i)
            EXPECT_NE(h.find("/Levels/Level" + std::to_string(i)), nullptr);
        EXPECT_FALSE(c.isTimerEnabled);
        EXPECT_EQ(c.time, "");
        EXPECT_EQ(active("/Canvas/HUD/Star"), mode == 3);
        EXPECT_FALSE(active("/Canvas/HUD/TimeGroup"));
        EXPECT_EQ(h.find("/FreeMode/Player")->position(), h.find("/FreeMode/Spawn")->position());
    }
}

TEST_F(GameController, StartEventIsRaisedOnceInLevelModesAndNeverInFreeModes) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {4, 1}, {2, 0}, {3, 0}};
    for (const auto& [mode, expected] : cases) {
        h.store().setInt("Mode", mode);
        data.CurrentLevel = 1;
        // The scene is loaded directly here because playLevel already runs the first frame, as the
        // timer reading right after it shows. A handler connected after that would miss the start
        // event.
        ASSERT_TRUE(h.load("ZN_Gameplay"));
        ASSERT_NE(ZN_GameController::instance(h.runtime()), nullptr);
        int started = 0;  // connected before the controller's first frame starts it
        ZN_GameController::instance(h.runtime())->LevelStartEvent.connect([&] { ++started; });
        // Two seconds cover many frames, so an event raised again on a later frame would push the
        // count above 1.
        h.advance(2.0f);
        EXPECT_EQ(started, expected) << "mode " << mode;
    }
}

TEST_F(GameController, LevelModeKeepsOnlyTheChosenRobotAndLevel) {
    // The robot choice has to be stored before the scene loads, since the controller picks the
    // robot and removes the others as the level starts.
    data.setfinalPlayer(2);
    playLevel(4);
    h.step();
    EXPECT_TRUE(active("/Robots/Robot2"));
    EXPECT_EQ(h.find("/Robots/Robot0"), nullptr);
    EXPECT_EQ(h.find("/Levels/Level1"), nullptr);
    EXPECT_TRUE(active("/Levels/Level4"));
    const glm::vec3 spawn = h.find("/Levels/Level4/SpawnPoint")->position();
    EXPECT_EQ(h.find("/Robots/Robot2")->position(), spawn);
    EXPECT_EQ(h.textAt("/Canvas/ObjectivePanel/Text"), "Destroy the Warden or a Hornet");
}

TEST_F(GameController, StoredRobotOutsideTheSceneFieldsRobotZeroWithAWarning) {
    // The scene has robots 0 to 4, so -1 lies just below the range, 5 is the first index past its
    // end and 9 is well beyond it.
    for (int stored : {-1, 5, 9}) {
        h.store().setInt("selectedPlayer", stored);
        // A new capture for each stored value, opened before the load, lets the count of 1 below
        // prove that one load warns exactly once.
        engine::log::Capture capture;
        playLevel(1);
        h.step();
        EXPECT_TRUE(active("/Robots/Robot0")) << stored;
        for (int i = 1; i < 5; ++i)
            EXPECT_EQ(h.find("/Robots/Robot" + std::to_string(i)), nullptr) << stored;
        EXPECT_EQ(capture.countContaining(engine::log::Level::Warn,
                                          "stored robot index " + std::to_string(stored) +
                                              " is outside the 5 robots of the scene; fielding robot 0"),
                  1)
            << stored;
    }
}

// Finishing level index n raises the stored count when n + 1 equals it: index 2 with 3 open gives
// 4, while index 1 with 3 open changes nothing. That second row also shows that a stored multiple
// of three asks for no review unless this completion raised the count to it.
TEST_F(GameController, UnlockingRulesAndReviewPromptOnMultiplesOfThree) {
    int reviews = 0;
    stubReview.request = [&] { ++reviews; };
    ShellServices::reviewProvider().install(*services, stubReview);
    struct Case {
        int level, stored, expected;
        bool review;
    };
    // playableLevels is 6.
    const Case cases[] = {
        {2, 3, 4, false},  // finished the newest open level
        {1, 3, 3, false},  // an older level: nothing stored
        {4, 5, 6, true},   // 5 -> 6 asks for a review
        {3, 4, 5, false},  // 4 -> 5 does not
        {5, 6, 7, false},  // Level may reach playableLevels + 1 ...
        {5, 7, 7, false},  // ... and is never raised beyond it
        {1, 2, 3, true},
    };
    for (const Case& c : cases) {
        h.store().setInt("Level", c.stored);
        reviews = 0;
        // No time is advanced before the checks, so levelCompleted must store the new count and
        // ask for the review within the call itself, without waiting for the panel.
        playLevel(c.level).levelCompleted();
        EXPECT_EQ(data.Level(), c.expected) << "level " << c.level << " stored " << c.stored;
        EXPECT_EQ(reviews, c.review ? 1 : 0) << "level " << c.level << " stored " << c.stored;
    }
    ShellServices::reviewProvider().clear();
    // Going from 2 to 3 would normally ask for a review, so this completion takes the path that
    // needs the service and must still store the new count without one.
    h.store().setInt("Level", 2);
    playLevel(1).levelCompleted();  // no review service: skipped
    EXPECT_EQ(data.Level(), 3);
}

TEST_F(GameController, RewardDoubleRewardAndHiddenRows) {
    ZN_GameController& c = playLevel(0);  // 50 coins, 0 gems
    c.levelCompleted();
    EXPECT_EQ(data.Coins(), 50);
    EXPECT_EQ(data.Gems(), 0);
    EXPECT_EQ(h.textAt("/Canvas/LevelComplete/CoinsRow/Amount"), "50");
    EXPECT_FALSE(h.find("/Canvas/LevelComplete/GemsRow")->activeSelf());
    EXPECT_TRUE(h.find("/Canvas/LevelComplete/CoinsRow")->activeSelf());
    // The row shows the doubled total of 100, but the balance grows by the base 50 a second time.
    // Doubling must not pay the displayed amount on top of the first payment.
    c.doubleTheReward();
    EXPECT_EQ(h.textAt("/Canvas/LevelComplete/CoinsRow/Amount"), "100");
    EXPECT_EQ(data.Coins(), 100);  // paid once more
    EXPECT_FALSE(h.find("/Canvas/LevelComplete/DoubleReward")->activeSelf());

    // Balances carry over between levels: 100 coins so far plus 100 here make 200, and doubling
    // brings 300, which is what the rewardless level 3 must leave untouched.
    ZN_GameController& c1 = playLevel(1);  // 100 coins, 2 gems
    c1.levelCompleted();
    EXPECT_EQ(data.Coins(), 200);
    EXPECT_EQ(data.Gems(), 2);
    c1.doubleTheReward();
    EXPECT_EQ(h.textAt("/Canvas/LevelComplete/GemsRow/Amount"), "4");
    EXPECT_EQ(data.Gems(), 4);

    ZN_GameController& c3 = playLevel(3);  // no reward: every row and the button hidden
    c3.levelCompleted();
    EXPECT_EQ(data.Coins(), 300);
    for (const char* p : {"/Canvas/LevelComplete/CoinsRow", "/Canvas/LevelComplete/GemsRow",
                          "/Canvas/LevelComplete/DoubleReward"}) {
        EXPECT_FALSE(h.find(p)->activeSelf()) << p;
    }

    // Without its label the gem reward is neither shown nor paid, also when doubled.
    ZN_GameController& c5 = playLevel(5);
    c5.Game_Elements.levelCompleteGem.reset();
    const int gems = data.Gems();
    c5.levelCompleted();
    c5.doubleTheReward();
    EXPECT_EQ(data.Gems(), gems);
}

TEST_F(GameController, DoubleRewardAndSkipButtonsNeedTheOrchestrator) {
    ZN_GameController& c = playLevel(0);
    c.doubleRewardBtn();
    c.skip_level();  // nothing installed: nothing happens
    // Exactly two keys are expected at the end, so the two presses made before the install must
    // have been dropped and not kept for later.
    std::vector<std::string> keysAsked;
    stubAds.video = [&](const std::string& key) { keysAsked.push_back(key); };
    ShellServices::adProvider().install(*services, stubAds);
    c.doubleRewardBtn();
    c.skip_level();
    EXPECT_EQ(keysAsked, (std::vector<std::string>{"2xReward", "skiplevel"}));
}

TEST_F(GameController, NextButtonAdvancesOrDrawsBelowTheLastLevel) {
    // With 3 levels open, index 2 is the newest one, and the button moves on to index 3.
    h.store().setInt("Level", 3);
    playLevel(2).NextBtn();
    EXPECT_EQ(data.CurrentLevel, 3);
    EXPECT_TRUE(active("/Canvas/LoadingScreen"));
    EXPECT_EQ(LoadScene::SceneName, "ZN_Gameplay");

    std::set<int> drawn;
    // Each call overwrites CurrentLevel, so it is put back to the last level every time. With five
    // equally likely results, the chance that 200 draws miss a given one is 0.8 to the power 200,
    // about 4e-20, so the exact set comparison is stable.
    for (int i = 0; i < 200; ++i) {
        data.CurrentLevel = 5;  // the last level
        ZN_GameController::instance(h.runtime())->NextBtn();
        drawn.insert(data.CurrentLevel);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4}));  // uniform over all but the last

    h.store().setInt("Level", 6);  // every level open: always random
    drawn.clear();
    for (int i = 0; i < 200; ++i) {
        // From level 0 a plain advance would give 1 each time, so seeing more than three different
        // results proves that the draw is used.
        data.CurrentLevel = 0;
        ZN_GameController::instance(h.runtime())->NextBtn();
        drawn.insert(data.CurrentLevel);
    }
    EXPECT_EQ(drawn.count(5), 0u);
    EXPECT_GT(drawn.size(), 3u);
}

// Skipping from index 2 moves to 3 and raises the stored count from 3 to 4. From the last level
// there is nothing to advance to, so a lower level is drawn and the count stays at 4.
TEST_F(GameController, SkipLevelRewardRaisesLevelOnlyWhenAdvancing) {
    h.store().setInt("Level", 3);
    playLevel(2).skipLevelReward();
    EXPECT_EQ(data.CurrentLevel, 3);
    EXPECT_EQ(data.Level(), 4);
    data.CurrentLevel = 5;
    ZN_GameController::instance(h.runtime())->skipLevelReward();
    EXPECT_LT(data.CurrentLevel, 5);
    EXPECT_EQ(data.Level(), 4);
}

TEST_F(GameController, PausingDuringCompletionWaitDelaysThePanel) {
    ZN_GameController& c = playLevel(0);
    c.levelCompleted();
    // The wait for the panel is about one second of running time. 0.5 s pass before the pause, the
    // 3 s during it do not count, 0.4 s after resuming make 0.9 and the last 0.2 s make 1.1, when
    // the panel is due.
    h.advance(0.5f);
    c.gamePause();
    EXPECT_TRUE(active("/Canvas/PauseMenu"));
    h.advance(3.0f);
    EXPECT_FALSE(active("/Canvas/LevelComplete"));
    c.resume();
    h.advance(0.4f);
    EXPECT_FALSE(active("/Canvas/LevelComplete"));
    h.advance(0.2f);
    EXPECT_TRUE(active("/Canvas/LevelComplete"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(GameController, RestartReloadsThroughTheLoaderEvenWhileTimeIsStopped) {
    ZN_GameController& c = playLevel(1);
    c.gamePause();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    // The reloaded scene has the same name as the old one, so the name cannot show that a reload
    // took place. This reference turns empty when the old controller is destroyed, and that is
    // what runUntil waits for.
    engine::Ref<ZN_GameController> before(&c);
    c.restart();
    EXPECT_TRUE(active("/Canvas/LoadingScreen"));
    EXPECT_TRUE(h.runUntil([&] { return !before; }, 1.0f));
    EXPECT_EQ(h.runtime().activeSceneName(), "ZN_Gameplay");
    h.step();
    ASSERT_NE(ZN_GameController::instance(h.runtime()), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(timerText(), "00:46");
}

}  // namespace

namespace {

using Interstitials = ShellFixture;

TEST_F(Interstitials, ShownAfterCompletionAndOnPauseButNotOnFailureOrNext) {
    int shown = 0;
    stubAds.interstitial = [&] { ++shown; };
    ShellServices::adProvider().install(*services, stubAds);
    ZN_GameController& c = playLevel(0);
    c.levelCompleted();
    EXPECT_EQ(shown, 0);  // the completion banner comes first
    h.advance(1.1f);
    EXPECT_EQ(shown, 1);  // then the interstitial with the panel
    // The completion panel has stopped time, so the game is resumed first and the pause then
    // starts from a running level.
    c.resume();
    c.gamePause();
    EXPECT_EQ(shown, 2);

    ZN_GameController& failing = playLevel(1);  // 47 s countdown
    h.advance(49.0f);
    EXPECT_TRUE(active("/Canvas/LevelFailed"));
    EXPECT_EQ(shown, 2);
    failing.NextBtn();
    // The wait ends once the old controller is no longer the current one. The two frames after it
    // give the new scene a chance to show an advert it should not show.
    EXPECT_TRUE(h.runUntil([&] { return ZN_GameController::instance(h.runtime()) != &failing; }, 1.0f));
    h.step(2);
    EXPECT_EQ(shown, 2);
}

using MainMenu = ShellFixture;

TEST_F(MainMenu, LeavingPausedGameplayForTheMenuRestoresNormalTime) {
    // Both panels stop time, one through the pause and one through the failure. The time scale
    // does not belong to a scene, so a 0 left behind would freeze the menu as well.
    for (const char* panel : {"/Canvas/PauseMenu/Menu", "/Canvas/LevelFailed/Menu"}) {
        ZN_GameController& c = playLevel(1);
        if (std::string(panel).find("Pause") != std::string::npos) {
            c.gamePause();
        } else {
            h.advance(49.0f);  // the countdown runs out, the failure panel stops time
        }
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
        ASSERT_TRUE(h.click(panel)) << panel;
        ASSERT_TRUE(h.runUntil([&] { return h.runtime().activeSceneName() == "ZN_MainMenu"; }, 2.0f));
        h.step();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << panel;
    }
}

}  // namespace
