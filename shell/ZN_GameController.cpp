/*
 * Runs a play session of the gameplay scene. onStart reads the stored mode and takes one of two
 * paths: modes 2 and 3 place the free-mode player, while other values set up the level at
 * ZN_SaveData's CurrentLevel. In a level, the countdown and levelCompleted compete for a single
 * outcome through decideOutcome; the winner shows its banner, fires its event and starts a
 * sequence that freezes time and opens the end panel. Moving on goes through reloadThroughLoader,
 * and the chosen level index travels in ZN_SaveData, where the controller of the reloaded scene
 * finds it.
 */
#include "shell/ZN_GameController.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "hud/HudPalette.h"
#include "shell/LoadScene.h"
#include "shell/ShellServices.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SaveData.h"
#include "shell/ZN_SoundManager.h"

using engine::Node;
using engine::Time;

namespace {

// An empty reference is skipped, so a scene may leave out UI objects or props without breaking the
// callers.
void show(const engine::Ref<Node>& n, bool visible) {
    if (n) n->setActive(visible);
}

/// "00"-style two-digit formatting: 5 gives 05, 75 gives 75.
std::string twoDigits(int v) {
    return fmt::format("{:02}", v);
}

// Falls back to 0 when there is no store or no saved mode, and onStart treats 0 like a level mode.
int storedMode(const engine::Runtime& runtime) {
    const engine::Store* s = runtime.ambient<engine::Store>();
    return s ? s->getInt(keys::kMode, 0) : 0;
}

}  // namespace

// These names tie the scene's level records to the members, so a renamed string no longer matches
// data saved under the old one.
void Level_Data::describe(engine::Schema<Level_Data>& s) {
    s.field("LevelObject", &Level_Data::LevelObject)
        .field("SpawnPoint", &Level_Data::SpawnPoint)
        .field("Objectives", &Level_Data::Objectives)
        .field("isTimeBased", &Level_Data::isTimeBased)
        .field("Minutes", &Level_Data::Minutes)
        .field("Seconds", &Level_Data::Seconds)
        .field("isRewardBase", &Level_Data::isRewardBase)
        .field("coinReward", &Level_Data::coinReward)
        .field("gemReward", &Level_Data::gemReward);
}

void Game_Dialogues::describe(engine::Schema<Game_Dialogues>& s) {
    s.field("levelCompleteText", &Game_Dialogues::levelCompleteText)
        .field("LevelComplete", &Game_Dialogues::LevelComplete)
        .field("levelFailedText", &Game_Dialogues::levelFailedText)
        .field("LevelFailed", &Game_Dialogues::LevelFailed)
        .field("levelCompleteGem", &Game_Dialogues::levelCompleteGem)
        .field("levelCompleteReward", &Game_Dialogues::levelCompleteReward)
        .field("gameCompleteRewardCoinsObj", &Game_Dialogues::gameCompleteRewardCoinsObj)
        .field("gameCompleteRewardGemsObj", &Game_Dialogues::gameCompleteRewardGemsObj)
        .field("doubleRewardBtn", &Game_Dialogues::doubleRewardBtn)
        .field("PauseMenu", &Game_Dialogues::PauseMenu)
        .field("LoadingScreen", &Game_Dialogues::LoadingScreen)
        .field("Timer", &Game_Dialogues::Timer)
        .field("Timer_txt", &Game_Dialogues::Timer_txt)
        .field("objectivePanel", &Game_Dialogues::objectivePanel)
        .field("objectiveText", &Game_Dialogues::objectiveText);
}

// Returns null when no controller is listed, so callers have to test the result.
ZN_GameController* ZN_GameController::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<ZN_GameController>();
}

void ZN_GameController::onCreate() {
    // The latest one takes over from an earlier one still there.
    if (auto* previous = instance(*runtime()); previous && previous != this) previous->live_.leave();
    // Joining after the earlier controller has left keeps a single entry in the list that
    // instance() looks up.
    live_.join(*this);
}

// A controller that was taken over in onCreate has already left the list, so this can be the
// second leave on the same entry.
void ZN_GameController::onDestroy() {
    live_.leave();
}

// CurrentLevel counts from 0 and is checked against both ends of the list; outside it the result
// is null. The pointer refers into the levels vector, so it must not be kept across a change to
// that vector.
Level_Data* ZN_GameController::currentLevel() {
    const int i = ZN_SaveData::Instance().CurrentLevel;
    if (i < 0 || i >= static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<std::size_t>(i)];
}

// ---------------------------------------------------------------------------------------------
// Set-up

void ZN_GameController::onStart() {
    // The pause menu and both end sequences leave the time scale at 0, and restart and NextBtn do
    // not put it back, so without this line a reloaded scene would start frozen.
    Time::setTimeScale(1.0f);
    show(time_onOff, false);
    show(env, true);
    const int mode = storedMode(*runtime());
    // Modes 2 and 3 need no level record, so they return before the level set-up; no countdown is
    // started for them. Mode 2 is the police variant.
    if (mode == 2 || mode == 3) {
        setUpFreeMode(mode == 2);
        return;
    }
    show(star, false);
    show(time_onOff, true);
    setUpLevel();
}

// The star object is shown in mode 3 and hidden in mode 2, where the police car is switched on
// instead if the service has one.
void ZN_GameController::setUpFreeMode(bool policeMode) {
    show(star, !policeMode);
    if (policeMode) {
        if (Node* car = ShellServices::police().PoliceCar()) car->setActive(true);
    }
    // Only the position is copied here, unlike SetPlayerPosition, which also copies the rotation.
    if (free_mode_player && free_mode_spawn) free_mode_player->setPosition(free_mode_spawn->position());
}

// The order matters: the level index is repaired first, then the robot is placed, the other level
// roots are removed, the clock is prepared, and only then are listeners told that the level has
// started.
void ZN_GameController::setUpLevel() {
    ZN_SaveData& data = ZN_SaveData::Instance();
    if (!currentLevel()) {
        // A level index outside the scene's records would leave the scene half set up; play the
        // first level instead.
        engine::log::warn(
            "ZN_GameController: level index {} is outside the {} levels of the scene; playing level 0",
            data.CurrentLevel, levels.size());
        data.CurrentLevel = 0;
        // With no level records there is nothing to fall back on, so set-up ends here, and the
        // dereference below is reached only when record 0 or the requested one exists.
        if (levels.empty()) return;
    }
    Level_Data& level = *currentLevel();
    // decideOutcome subtracts this from the current time to log how long the level lasted.
    levelStartTime_ = engine::Time::time();
    // The fallback to robot 0 changes only this local copy; the stored choice is not rewritten.
    int robot = data.finalPlayer();
    if (robot < 0 || robot >= static_cast<int>(players.size())) {
        // A stored index outside the scene's robots would leave the level with no robot at all.
        engine::log::warn(
            "ZN_GameController: stored robot index {} is outside the {} robots of the scene; fielding robot "
            "0",
            robot, players.size());
        robot = 0;
    }
    // Empty slots are skipped but keep their place, so the stored index still points at the same
    // robot. The robots that were not chosen are destroyed rather than hidden, so the choice
    // cannot change until the scene is loaded again.
    for (std::size_t i = 0; i < players.size(); ++i) {
        Node* p = players[i].get();
        if (!p) continue;
        if (static_cast<int>(i) == robot) {
            p->setActive(true);
            if (level.SpawnPoint) SetPlayerPosition(*p, *level.SpawnPoint);
        } else {
            p->destroy();
        }
    }
    // Works like the robot loop: the root at CurrentLevel is activated and the other roots are
    // destroyed, which is why changing level means reloading the scene.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Node* root = levels[i].LevelObject.get();
        if (!root) continue;
        if (static_cast<int>(i) == data.CurrentLevel) {
            root->setActive(true);
        } else {
            root->destroy();
        }
    }
    isTimerEnabled = level.isTimeBased;
    show(Game_Elements.Timer, isTimerEnabled);
    // The countdown runs in whole seconds: 1 minute and 30 seconds give 90. Keeping the value
    // whole lets GameTimer compare it with exactly 0.
    LevelTime = static_cast<float>(level.Minutes * 60 + level.Seconds);
    Time::setTimeScale(1.0f);
    engine::audio::AudioListener::setPause(false);

    // An empty objective leaves the panel in whatever state the scene gave it.
    if (!level.Objectives.empty()) {
        show(Game_Elements.objectivePanel, true);
        if (Game_Elements.objectiveText) Game_Elements.objectiveText->text = level.Objectives;
    }
    // Fired once the robot, the level root and the clock are ready, so listeners can rely on them,
    // and before the first countdown tick is scheduled.
    LevelStartEvent.invoke();
    if (isTimerEnabled) callRepeating(0.0f, 1.0f, [this] { GameTimer(); });
    if (auto* sound = ZN_SoundManager::instance(*runtime())) sound->playMainMenuSound();
}

void ZN_GameController::SetPlayerPosition(Node& player, const Node& position) {
    player.setPosition(position.position());
    player.setRotation(position.rotation());
}

// ---------------------------------------------------------------------------------------------
// Countdown

bool ZN_GameController::decideOutcome(Outcome outcome) {
    // The first decision is final. If the countdown reaches 0 and the level is won in the same
    // frame, whichever call comes first sets the outcome and the other gets false and must do
    // nothing more.
    if (outcome_ != Outcome::Playing) return false;
    outcome_ = outcome;
    // The index counts from 0 but the log counts from 1, so CurrentLevel 4 is logged as level 5.
    engine::log::info("Level {} {} after {:.1f} s", ZN_SaveData::Instance().CurrentLevel + 1,
                      outcome == Outcome::Completed ? "completed" : "failed",
                      engine::Time::time() - levelStartTime_);
    return true;
}

void ZN_GameController::GameTimer() {
    // Once the level is won or lost the countdown has nothing left to decide.
    if (TimerPaused || outcome_ != Outcome::Playing) return;
    // The second is taken off before the text is built, so the first tick of a 90 second level
    // shows 01:29.
    if (LevelTime >= 0.0f) LevelTime -= 1.0f;
    const int t = std::max(static_cast<int>(LevelTime), 0);  // the display never goes below 00:00
    // For example, 75 seconds left give 75 % 60 = 15 and 75 / 60 = 1, shown as 01:15.
    seconds = t % 60;
    minutes = t / 60;
    time = twoDigits(minutes) + ":" + twoDigits(seconds);
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->text = time;
    // From 15 down to 1 the text takes the warning colour and the tick ends here. The colour is
    // not set back, as the time left only falls.
    if (LevelTime > 0.0f && LevelTime <= 15.0f) {
        if (Game_Elements.Timer_txt)
            Game_Elements.Timer_txt->color =
                Halden::Skirmish::Radar::hudColour(Halden::Skirmish::Radar::HudRole::Warning);
        return;
    }
    // The exact comparison works because LevelTime starts as a whole number and drops by exactly
    // 1. The zero test comes first, so Failed is claimed only when time has run out.
    if (LevelTime == 0.0f && decideOutcome(Outcome::Failed)) {
        show(Game_Elements.levelFailedText, true);
        LevelFailedEvent.invoke();
        startSequence(failureSequence());
    }
}

// Leaves the banner up for a second, then freezes the game and swaps the banner for the failure
// panel. Time is frozen only after the wait, so the scene keeps moving behind the banner.
engine::Sequence ZN_GameController::failureSequence() {
    co_await engine::wait(1.0f);
    Time::setTimeScale(0.0f);
    show(Game_Elements.levelFailedText, false);
    show(Game_Elements.LevelFailed, true);
}

// ---------------------------------------------------------------------------------------------
// Completion and reward

void ZN_GameController::levelCompleted() {
    if (!decideOutcome(Outcome::Completed)) {
        engine::log::debug("ZN_GameController: the level has already failed; completion ignored");
        return;
    }
    checkLevelReward();
    ZN_SaveData& data = ZN_SaveData::Instance();
    const int level = data.Level();
    // Level() counts from 1 and CurrentLevel from 0, so they match only when the newest open level
    // was played; replaying an older one unlocks nothing. With CurrentLevel 4 and Level() 5 the
    // stored level becomes 6, and since 6 is a multiple of 3 a review is requested as well.
    if (level == data.CurrentLevel + 1 && level <= playableLevels) {
        data.setLevel(level + 1);
        if ((level + 1) % 3 == 0) ShellServices::review().RequestReview();
    }
    show(Game_Elements.levelCompleteText, true);
    LevelCompleteEvent.invoke();
    startSequence(completionSequence());
}

// The counterpart of failureSequence, with an ad requested after the wait and before time is
// frozen and the panel opens.
engine::Sequence ZN_GameController::completionSequence() {
    co_await engine::wait(1.0f);
    ZN_SaveData::Instance().showAd();
    Time::setTimeScale(0.0f);
    show(Game_Elements.levelCompleteText, false);
    show(Game_Elements.LevelComplete, true);
}

// Pays the reward and fills in the panel's labels before the panel is shown. It keeps no record of
// having paid; the once-only guard is decideOutcome in levelCompleted.
void ZN_GameController::checkLevelReward() {
    Level_Data* r = currentLevel();
    if (!r) return;
    ZN_SaveData& data = ZN_SaveData::Instance();
    // A level without a reward hides both amounts and the doubling button, as there is nothing to
    // double.
    if (!r->isRewardBase) {
        show(Game_Elements.gameCompleteRewardCoinsObj, false);
        show(Game_Elements.gameCompleteRewardGemsObj, false);
        show(Game_Elements.doubleRewardBtn, false);
        return;
    }
    if (r->coinReward < 1) {
        show(Game_Elements.gameCompleteRewardCoinsObj, false);
    } else {
        // Coins are paid whether or not their label exists; the label only displays the amount.
        if (Game_Elements.levelCompleteReward)
            Game_Elements.levelCompleteReward->text = std::to_string(r->coinReward);
        data.addCoins(r->coinReward);
    }
    if (r->gemReward < 1) {
        show(Game_Elements.gameCompleteRewardGemsObj, false);
        return;
    }
    if (Game_Elements.levelCompleteGem) {
        Game_Elements.levelCompleteGem->text = std::to_string(r->gemReward);
        data.addGems(r->gemReward);
    }
}

// Doubles the amounts in the level record for the labels, then pays half of the new value, which
// is exactly the original. A reward of 50 coins shows 100 and pays another 50, so with the 50 from
// completion the player has received 100.
void ZN_GameController::doubleTheReward() {
    Level_Data* r = currentLevel();
    if (!r) return;
    ZN_SaveData& data = ZN_SaveData::Instance();
    r->coinReward *= 2;
    r->gemReward *= 2;
    if (Game_Elements.levelCompleteReward)
        Game_Elements.levelCompleteReward->text = std::to_string(r->coinReward);
    data.addCoins(r->coinReward / 2);
    // As at completion, the gem reward is paid only where its label exists.
    if (Game_Elements.levelCompleteGem) {
        Game_Elements.levelCompleteGem->text = std::to_string(r->gemReward);
        data.addGems(r->gemReward / 2);
    }
    // Hiding the button takes away the way to ask for a second doubling from the panel.
    show(Game_Elements.doubleRewardBtn, false);
}

// Only requests the video, under the tag "2xReward"; the payment is made separately by
// doubleTheReward.
void ZN_GameController::doubleRewardBtn() {
    ShellServices::ads().RewardVideo("2xReward");
}

// Only requests the video; the move to another level is done by skipLevelReward.
void ZN_GameController::skip_level() {
    ShellServices::ads().RewardVideo("skiplevel");
}

// ---------------------------------------------------------------------------------------------
// Leaving the level

bool ZN_GameController::moveToNextLevel() {
    ZN_SaveData& data = ZN_SaveData::Instance();
    // With playableLevels at 10, CurrentLevel 3 and Level() 5 lead to index 4. Once Level() has
    // reached 10, or index 9 is being played, the next level is drawn at random instead, and the
    // false result tells skipLevelReward not to raise the stored level.
    if (data.CurrentLevel < playableLevels - 1 && data.Level() < playableLevels) {
        data.CurrentLevel += 1;
        return true;
    }
    // The last level is never drawn.
    data.CurrentLevel = engine::Random::range(0, playableLevels - 1);
    return false;
}

// Shows the loading screen and leaves the target name in LoadScene::SceneName; it does not load
// the scene itself.
void ZN_GameController::reloadThroughLoader(const std::string& scene) {
    show(Game_Elements.LoadingScreen, true);
    LoadScene::SceneName = scene;
}

// The level index has to change before the reload, because the new scene's controller reads it in
// onStart. The result is ignored here: levelCompleted has already dealt with the stored level.
void ZN_GameController::NextBtn() {
    ZN_SoundManager::click(*runtime());
    moveToNextLevel();
    reloadThroughLoader(runtime()->activeSceneName());
}

void ZN_GameController::skipLevelReward() {
    // A skipped level never went through levelCompleted, so the stored level is raised here, and
    // only when the move was to the following level rather than a random one.
    if (moveToNextLevel()) ZN_SaveData::Instance().setLevel(ZN_SaveData::Instance().Level() + 1);
    reloadThroughLoader(runtime()->activeSceneName());
}

// CurrentLevel is left alone, so the reloaded scene sets up the same level again.
void ZN_GameController::restart() {
    ZN_SoundManager::click(*runtime());
    reloadThroughLoader(runtime()->activeSceneName());
}

void ZN_GameController::mainMenu() {
    reloadThroughLoader(sceneName(MainMenu));
}

// TimerPaused is not touched: the countdown ticks in scaled time, so a scale of 0 stops it as
// well.
void ZN_GameController::gamePause() {
    ZN_SaveData::Instance().showAd();
    Time::setTimeScale(0.0f);
    show(Game_Elements.PauseMenu, true);
}

void ZN_GameController::resume() {
    Time::setTimeScale(1.0f);
    show(Game_Elements.PauseMenu, false);
}

// Fields are filled from the scene, and operations can be called by name from it. Values worked
// out during play, such as LevelTime, minutes and the outcome, are left out on purpose of set-up:
// setUpLevel and GameTimer produce them.
void ZN_GameController::describe(engine::Schema<ZN_GameController>& s) {
    s.field("MainMenu", &ZN_GameController::MainMenu)
        .field("players", &ZN_GameController::players)
        .field("playableLevels", &ZN_GameController::playableLevels)
        .field("levels", &ZN_GameController::levels)
        .field("Game_Elements", &ZN_GameController::Game_Elements)
        .event("LevelCompleteEvent", &ZN_GameController::LevelCompleteEvent)
        .event("LevelFailedEvent", &ZN_GameController::LevelFailedEvent)
        .event("LevelStartEvent", &ZN_GameController::LevelStartEvent)
        .field("free_mode_spawn", &ZN_GameController::free_mode_spawn)
        .field("free_mode_player", &ZN_GameController::free_mode_player)
        .field("fail_panel", &ZN_GameController::fail_panel)
        .field("env", &ZN_GameController::env)
        .field("time_onOff", &ZN_GameController::time_onOff)
        .field("star", &ZN_GameController::star)
        .field("TimerPaused", &ZN_GameController::TimerPaused)
        .operation("GameTimer", &ZN_GameController::GameTimer)
        .operation("levelCompleted", &ZN_GameController::levelCompleted)
        .operation("checkLevelReward", &ZN_GameController::checkLevelReward)
        .operation("doubleTheReward", &ZN_GameController::doubleTheReward)
        .operation("doubleRewardBtn", &ZN_GameController::doubleRewardBtn)
        .operation("skip_level", &ZN_GameController::skip_level)
        .operation("NextBtn", &ZN_GameController::NextBtn)
        .operation("restart", &ZN_GameController::restart)
        .operation("mainMenu", &ZN_GameController::mainMenu)
        .operation("gamePause", &ZN_GameController::gamePause)
        .operation("resume", &ZN_GameController::resume)
        .operation("skipLevelReward", &ZN_GameController::skipLevelReward);
}
