/*
 * Drives the robot screen from one index, current, into the Players list. The step and purchase
 * handlers change the index or the ownership and then call GetPlayerInfo, which redraws names,
 * prices and buttons from the list and the store. Stat bars and the camera are not set there;
 * update eases them towards their targets on each call. Purchases take the price from the
 * ZN_SaveData balance and record ownership as a string per playerID, which checkPlayerPurchasing
 * turns back into the Locked flags. PlayLevel saves the index and starts an asynchronous load,
 * while BackBtn uses the blocking one.
 */
#include "shell/ZN_PlayerSelection.h"

#include <algorithm>
#include "engine/core/Runtime.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "shell/BlockingLoad.h"
#include "shell/LoadScene.h"
#include "shell/ShellServices.h"
#include "shell/Show.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SaveData.h"
#include "shell/ZN_SoundManager.h"

namespace {

// The stored text that marks a robot as owned. Both purchase paths write it and
// checkPlayerPurchasing compares against it, so changing it would make robots already bought read
// as locked.
constexpr const char* kPurchased = "Purchased";

// Scales a per-update blend share by the time scale and keeps it within 0 to 1. At scale 1 a share
// of 0.3 stays 0.3, at scale 0 the movement stops, and at scale 4 the product 1.2 is cut to 1 so
// the blend cannot overshoot its target.
float lerpFactor(float perFrame) {
    return std::clamp(perFrame * engine::Time::timeScale(), 0.0f, 1.0f);
}

// Moves the bar a share of the remaining gap, so it starts fast and slows down. For a stat of 80
// the target is 0.8: at time scale 1 an empty bar goes to 0.24, then to 0.408. An unset bar is
// skipped.
void approach(const engine::Ref<engine::ui::Image>& bar, int stat) {
    if (!bar) return;
    bar->fillAmount += (static_cast<float>(stat) / 100.0f - bar->fillAmount) * lerpFactor(0.3f);
}

}  // namespace

ZN_PlayerSelection* ZN_PlayerSelection::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<ZN_PlayerSelection>();
}

void ZN_PlayerSelection::onCreate() {
    // The latest one takes over from an earlier one still there.
    if (auto* previous = instance(*runtime()); previous && previous != this) previous->live_.leave();
    // Joins only after the earlier instance has left, so the lookup in instance() finds this one.
    live_.join(*this);
}

void ZN_PlayerSelection::onDestroy() {
    live_.leave();
}

void ZN_PlayerSelection::onStart() {
    // Time scale also feeds lerpFactor, so a scale of 0 left over from another scene would freeze
    // the bars and the camera here.
    engine::Time::setTimeScale(1.0f);
    engine::audio::AudioListener::setPause(false);
    GetPlayerInfo();
}

void ZN_PlayerSelection::update() {
    moveBars();
    glideCamera();
}

void ZN_PlayerSelection::moveBars() {
    // Runs on each update, so an index outside the list is passed over silently; GetPlayerInfo is
    // the place that warns and corrects it.
    if (current < 0 || current >= static_cast<int>(Players.size())) return;
    const PlayerAttributes& r = Players[static_cast<std::size_t>(current)];
    approach(Selection_UI.Speed_Bar, r.Speed);
    approach(Selection_UI.Handling_Bar, r.Health);
    approach(Selection_UI.Acceleration_Bar, r.Acceleration);
}

// Closes half of the remaining distance on each update at time scale 1: 10 units away becomes 5,
// then 2.5. Position and rotation share the same factor so they settle together. The
// defaultPosition flag switches the glide on, and both nodes must be set.
void ZN_PlayerSelection::glideCamera() {
    if (!defaultPosition || !mainCamera || !cameraDefaultPosition) return;
    const float t = lerpFactor(0.5f);
    mainCamera->setPositionAndRotation(
        glm::mix(mainCamera->position(), cameraDefaultPosition->position(), t),
        glm::slerp(mainCamera->rotation(), cameraDefaultPosition->rotation(), t));
}

// Redraws the whole screen for the robot at current. Handlers call it after each change of index
// or ownership, so it also has to cope with an index that has stepped outside the list.
void ZN_PlayerSelection::GetPlayerInfo() {
    if (current < 0 || current >= static_cast<int>(Players.size())) {
        engine::log::warn("ZN_PlayerSelection: current {} is outside the robot list (0..{})", current,
                          static_cast<int>(Players.size()) - 1);
        // With three robots, -1 becomes 0 and 3 becomes 2. The inner max keeps the upper bound at
        // 0 for an empty list, because clamp requires the low bound not to exceed the high one;
        // the return below then avoids indexing into nothing.
        current = std::clamp(current, 0, std::max(0, static_cast<int>(Players.size()) - 1));
        if (Players.empty()) return;
    }
    // Hides all the robots first, so the result does not depend on which one was on show before.
    for (const PlayerAttributes& p : Players)
        show(p.PlayerObject, false);
    PlayerAttributes& r = Players[static_cast<std::size_t>(current)];
    show(r.PlayerObject, true);
    if (Selection_UI.playerName) Selection_UI.playerName->text = r.Name;
    showBuyButtons(r);
    if (Selection_UI.playerPrice) Selection_UI.playerPrice->text = std::to_string(r.CoinsPrice);
    // Refreshes the Locked flags inside Players. Since r refers to an element of that list, the
    // test below sees the new value; reading r.Locked earlier could use a stale one.
    checkPlayerPurchasing();

    const Selection_Elements& ui = Selection_UI;
    if (r.Locked) {
        show(ui.PlayBtn, false);
        show(ui.priceObject, true);
        if (ifCustomization) show(ui.customizedButton, false);
    } else {
        show(ui.PlayBtn, true);
        // showBuyButtons has already switched on a button by purchase way without looking at
        // ownership, so an owned robot has its buy buttons taken down here. This branch must
        // therefore stay after that call.
        show(ui.BuyButton, false);
        show(ui.buywithGems, false);
        show(ui.buywithWatchVideo, false);
        show(ui.priceObject, false);
        if (ifCustomization) show(ui.customizedButton, true);
    }
    const bool last = current == static_cast<int>(Players.size()) - 1;
    show(ui.PrevBtn, current != 0);
    show(ui.NextBtn, current == 0 || !last);
}

// Picks one way when several flags are set: coins win over gems, and gems over the video. A robot
// with both coins and gems ticked shows only the coin button and icon, which matches the choice
// made in buyPlayer.
void ZN_PlayerSelection::showBuyButtons(const PlayerAttributes& r) {
    const Selection_Elements& ui = Selection_UI;
    show(ui.BuyButton, r.UnlockThroughCoins);
    show(ui.buywithGems, !r.UnlockThroughCoins && r.UnlockThroughGems);
    show(ui.buywithWatchVideo, !r.UnlockThroughCoins && !r.UnlockThroughGems && r.UnlockThroughWatchVideo);
    show(ui.coinIcon, r.UnlockThroughCoins);
    show(ui.gemIcon, !r.UnlockThroughCoins && r.UnlockThroughGems);
}

void ZN_PlayerSelection::checkPlayerPurchasing() {
    const engine::Store& store = storedData();
    // Starts at 1, so the first robot keeps the Locked value it has in the list and needs no
    // stored purchase. For the others the store decides, and a missing key reads as locked.
    for (std::size_t i = 1; i < Players.size(); ++i) {
        Players[i].Locked = store.getString(keys::unlockedPlayer(Players[i].playerID), "") != kPurchased;
    }
}

void ZN_PlayerSelection::Previous() {
    // Steps without a range check and relies on GetPlayerInfo to clamp the index before it is
    // used.
    current -= 1;
    GetPlayerInfo();
    playBtnSound();
}

void ZN_PlayerSelection::Next() {
    current += 1;
    GetPlayerInfo();
    playBtnSound();
}

// Takes the price and marks the robot as owned in both the store and the list. A balance of 500
// with a price of 300 leaves 200, and a price equal to the balance is accepted and leaves 0. A
// negative price is refused, since subtracting it would add to the balance.
bool ZN_PlayerSelection::payAndUnlock(PlayerAttributes& r, bool withGems) {
    ZN_SaveData& data = ZN_SaveData::Instance();
    const int balance = withGems ? data.Gems() : data.Coins();
    // The balance is checked first: a debit that would go below zero writes nothing at all.
    if (balance < r.CoinsPrice || r.CoinsPrice < 0) return false;
    if (withGems) {
        data.setGems(balance - r.CoinsPrice);
    } else {
        data.setCoins(balance - r.CoinsPrice);
    }
    storedData().setString(keys::unlockedPlayer(r.playerID), kPurchased);
    r.Locked = false;
    return true;
}

void ZN_PlayerSelection::buyPlayer() {
    if (current < 0 || current >= static_cast<int>(Players.size())) return;
    PlayerAttributes& r = Players[static_cast<std::size_t>(current)];
    // Coins or gems are settled on the spot, with coins preferred when both flags are set. A video
    // robot is not unlocked here; the call only requests the video, and buyWithWatchVideo does the
    // unlocking.
    if (r.UnlockThroughCoins || r.UnlockThroughGems) {
        if (!payAndUnlock(r, !r.UnlockThroughCoins)) {
            refuse(!r.UnlockThroughCoins);
            return;
        }
        // Redraws only after the purchase is recorded, because GetPlayerInfo reads ownership back
        // from the store.
        GetPlayerInfo();
        playBtnSound();
    } else if (r.UnlockThroughWatchVideo) {
        engine::log::error("Calling");
        ShellServices::ads().RewardVideo("buyWithWatchVideo");
    }
}

void ZN_PlayerSelection::refuse(bool withGems) {
    if (Selection_UI.notEnoughText)
        Selection_UI.notEnoughText->text = withGems ? "Not enough gems" : "Not enough coins";
    show(Selection_UI.notEnough, true);
    ZN_SoundManager::refused(*runtime());
}

void ZN_PlayerSelection::closeNotEnough() {
    playBtnSound();
    show(Selection_UI.notEnough, false);
}

// Unlocks the robot at current when it runs, with no balance involved. The store is written before
// the redraw, which reads the Locked flags from it again.
void ZN_PlayerSelection::buyWithWatchVideo() {
    if (current < 0 || current >= static_cast<int>(Players.size())) return;
    PlayerAttributes& r = Players[static_cast<std::size_t>(current)];
    storedData().setString(keys::unlockedPlayer(r.playerID), kPurchased);
    r.Locked = false;
    GetPlayerInfo();
    playBtnSound();
}

void ZN_PlayerSelection::cutmizationActive() {
    playBtnSound();
    onCustomization.invoke();
}

void ZN_PlayerSelection::PlayLevel() {
    // A second press while the level screen loads must not start a second load.
    if (async) return;
    playBtnSound();
    // Saves the list index, not the playerID, so reordering Players changes which robot a stored
    // selection means.
    ZN_SaveData::Instance().setfinalPlayer(current);
    show(Selection_UI.LoadingScreen, true);
    startSequence(loadNext());
}

engine::Sequence ZN_PlayerSelection::loadNext() {
    LoadScene::SceneName = sceneName(NextScene);
    // Keeping the operation in the member is what makes the check at the top of PlayLevel turn
    // away later presses.
    async = runtime()->loadSceneAsync(LoadScene::SceneName);
    while (!async->isDone())
        co_await engine::nextFrame();
}

void ZN_PlayerSelection::BackBtn() {
    playBtnSound();
    show(Selection_UI.LoadingScreen, true);
    startSequence(blockingLoad(runtime(), sceneName(PreviousScene)));
}

void ZN_PlayerSelection::playBtnSound() {
    ZN_SoundManager::click(*runtime());
}

void PlayerAttributes::describe(engine::Schema<PlayerAttributes>& s) {
    s.field("playerID", &PlayerAttributes::playerID)
        .field("Name", &PlayerAttributes::Name)
        .field("PlayerObject", &PlayerAttributes::PlayerObject)
        .field("Speed", &PlayerAttributes::Speed)
        .field("Health", &PlayerAttributes::Health)
        .field("Acceleration", &PlayerAttributes::Acceleration)
        .field("Locked", &PlayerAttributes::Locked)
        .field("UnlockThroughGems", &PlayerAttributes::UnlockThroughGems)
        .field("UnlockThroughWatchVideo", &PlayerAttributes::UnlockThroughWatchVideo)
        .field("UnlockThroughCoins", &PlayerAttributes::UnlockThroughCoins)
        .field("CoinsPrice", &PlayerAttributes::CoinsPrice);
}

void Selection_Elements::describe(engine::Schema<Selection_Elements>& s) {
    s.field("LoadingScreen", &Selection_Elements::LoadingScreen)
        .field("Speed_Bar", &Selection_Elements::Speed_Bar)
        .field("Handling_Bar", &Selection_Elements::Handling_Bar)
        .field("Acceleration_Bar", &Selection_Elements::Acceleration_Bar)
        .field("PlayBtn", &Selection_Elements::PlayBtn)
        .field("BuyButton", &Selection_Elements::BuyButton)
        .field("buywithGems", &Selection_Elements::buywithGems)
        .field("buywithWatchVideo", &Selection_Elements::buywithWatchVideo)
        .field("NextBtn", &Selection_Elements::NextBtn)
        .field("PrevBtn", &Selection_Elements::PrevBtn)
        .field("playerPrice", &Selection_Elements::playerPrice)
        .field("priceObject", &Selection_Elements::priceObject)
        .field("customizedButton", &Selection_Elements::customizedButton)
        .field("playerName", &Selection_Elements::playerName)
        .field("coinIcon", &Selection_Elements::coinIcon)
        .field("gemIcon", &Selection_Elements::gemIcon)
        .field("notEnough", &Selection_Elements::notEnough)
        .field("notEnoughText", &Selection_Elements::notEnoughText);
}

// Registers the members under text names that are separate from the C++ identifiers, so renaming a
// member does not rename its entry. The robot and UI structures describe their own fields above.
void ZN_PlayerSelection::describe(engine::Schema<ZN_PlayerSelection>& s) {
    s.field("PreviousScene", &ZN_PlayerSelection::PreviousScene)
        .field("NextScene", &ZN_PlayerSelection::NextScene)
        .field("Selection_UI", &ZN_PlayerSelection::Selection_UI)
        .field("Players", &ZN_PlayerSelection::Players)
        .field("current", &ZN_PlayerSelection::current)
        .field("mainCamera", &ZN_PlayerSelection::mainCamera)
        .field("cameraDefaultPosition", &ZN_PlayerSelection::cameraDefaultPosition)
        .field("defaultPosition", &ZN_PlayerSelection::defaultPosition)
        .field("ifCustomization", &ZN_PlayerSelection::ifCustomization)
        .event("onCustomization", &ZN_PlayerSelection::onCustomization)
        .event("backtoPlayerSelection", &ZN_PlayerSelection::backtoPlayerSelection)
        .operation("GetPlayerInfo", &ZN_PlayerSelection::GetPlayerInfo)
        .operation("Previous", &ZN_PlayerSelection::Previous)
        .operation("Next", &ZN_PlayerSelection::Next)
        .operation("buyPlayer", &ZN_PlayerSelection::buyPlayer)
        .operation("cutmizationActive", &ZN_PlayerSelection::cutmizationActive)
        .operation("PlayLevel", &ZN_PlayerSelection::PlayLevel)
        .operation("BackBtn", &ZN_PlayerSelection::BackBtn)
        .operation("buyWithWatchVideo", &ZN_PlayerSelection::buyWithWatchVideo)
        .operation("playBtnSound", &ZN_PlayerSelection::playBtnSound)
        .operation("closeNotEnough", &ZN_PlayerSelection::closeNotEnough);
}
