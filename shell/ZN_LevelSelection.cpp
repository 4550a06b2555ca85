/*
 * Drives the mode and level menus and hands the choice to the gameplay scene. onStart collects the
 * level buttons, marks which are open and shows the mode locks; after that, button clicks lead to
 * playMode or PlayLevel. The choice travels through shared state: the mode in the store, the level
 * index in ZN_SaveData, and the scene to load in LoadScene::SceneName. Locked modes lead to a
 * reward video instead, and unlockMode records the unlock that checkMode and playMode test.
 */
#include "shell/ZN_LevelSelection.h"

#include <algorithm>
#include <charconv>
#include "engine/core/Runtime.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "shell/LoadScene.h"
#include "shell/ShellServices.h"
#include "shell/Show.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SaveData.h"
#include "shell/ZN_SoundManager.h"

namespace {

// The stored value that marks a mode as unlocked; anything else, including the default 0, counts
// as locked.
constexpr int kUnlocked = 2;

/// The level number in a button's object name; false when the name is no whole number.
bool levelNumberOf(const engine::Node& node, int& number) {
    const std::string& name = node.name();
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole name must be consumed: "12" passes, while "12a" stops early and an empty name
    // fails to parse.
    return ec == std::errc() && end == name.data() + name.size();
}

// A button with fewer children than expected is left as it is.
void showChild(engine::Node& node, std::size_t index, bool visible) {
    if (node.childCount() > index) node.child(index)->setActive(visible);
}

}  // namespace

ZN_LevelSelection* ZN_LevelSelection::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<ZN_LevelSelection>();
}

void ZN_LevelSelection::onCreate() {
    // The latest one takes over from an earlier one still there.
    if (auto* previous = instance(*runtime()); previous && previous != this) previous->live_.leave();
    live_.join(*this);
}

void ZN_LevelSelection::onDestroy() {
    live_.leave();
}

void ZN_LevelSelection::onStart() {
    engine::Time::setTimeScale(1.0f);
    engine::audio::AudioListener::setPause(false);
    show(LoadingScreen, false);
    // The buttons must be collected before LevelsInit, which walks the list built here.
    CacheButtons();
    LevelsInit();
    checkMode();
}

// Builds the list of level buttons in number order and connects each to its index. Names are all
// parsed before the list is touched, so a bad name leaves no partly filled list.
void ZN_LevelSelection::CacheButtons() {
    if (!LevelsPanel) return;
    std::vector<engine::ui::Button*> found;
    LevelsPanel->getComponentsInChildren(found);
    struct Numbered {
        int number;
        engine::ui::Button* button;
    };
    std::vector<Numbered> numbered;
    for (engine::ui::Button* b : found) {
        int number = 0;
        if (!levelNumberOf(*b->node(), number)) {
            // A name that is no level number stops the cache: no level starts from a wrong button.
            engine::log::error("ZN_LevelSelection: level button \"{}\" is not named with its level number",
                               b->node()->path());
            return;
        }
        numbered.push_back({number, b});
    }
    // The panel's child order need not follow the level numbers, so the buttons are sorted by
    // value, which puts 10 after 9. Equal numbers keep the order in which they were found.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    for (const Numbered& n : numbered)
        LevelButtons.emplace_back(n.button);
    for (std::size_t i = 0; i < LevelButtons.size(); ++i) {
        // The index is the button's place in the sorted list, so buttons named 1, 2 and 3 start
        // levels 0, 1 and 2. It is captured by value, as each handler needs its own number.
        const int level = static_cast<int>(i);
        LevelButtons[i]->onClick.connect([this, level] { PlayLevel(level); }, id());
    }
}

void ZN_LevelSelection::LevelsInit() {
    show(ModeSelection, true);
    show(LevelSelection, false);
    // Level() counts from 1, so a value of 3 opens indexes 0, 1 and 2.
    const int unlocked = ZN_SaveData::Instance().Level();
    for (std::size_t i = 0; i < LevelButtons.size(); ++i) {
        engine::ui::Button* b = LevelButtons[i].get();
        if (!b) continue;
        const int level = static_cast<int>(i);
        // Levels from PlayableLevels upwards stay disabled whether or not locking is on.
        const bool playable = level < PlayableLevels;
        if (Locked) {
            const bool open = playable && level < unlocked;
            b->interactable = open;
            // A locked level shows its lock mark in place of its objective.
            showChild(*b->node(), 0, open);
            showChild(*b->node(), 1, !open);
        } else {
            // With locking off, progress is ignored and the lock mark is left as the scene set it.
            b->interactable = playable;
            if (playable) showChild(*b->node(), 0, true);
        }
    }
}

// Shows a lock on each mode whose stored value is not the unlocked one; a mode with nothing stored
// is locked.
void ZN_LevelSelection::checkMode() {
    const engine::Store& store = storedData();
    show(mode3Locked, store.getInt(keys::kUnlockMode3, 0) != kUnlocked);
    show(mode4locked, store.getInt(keys::kUnlockMode4, 0) != kUnlocked);
}

void ZN_LevelSelection::leaveFor(Scenes scene) {
    show(LoadingScreen, true);
    LoadScene::SceneName = sceneName(scene);
}

void ZN_LevelSelection::playMode(int modeID) {
    ZN_SaveData& data = ZN_SaveData::Instance();
    engine::Store& store = storedData();
    // The mode id is saved for every request, whereas kMode is written only when a mode really
    // opens. The gameplay scene's controller reads kMode to choose between level play (1 and 4)
    // and free mode (2 and 3).
    data.setModeID(modeID);
    switch (modeID) {
        case 1:
            // Mode 1 stays in this scene and opens the level list; the gameplay scene is requested
            // later by PlayLevel.
            show(ModeSelection, false);
            show(LevelSelection, true);
            store.setInt(keys::kMode, 1);
            break;
        case 2:
            show(ModeSelection, false);
            leaveFor(NextScene);
            store.setInt(keys::kMode, 2);
            break;
        case 3:
            if (store.getInt(keys::kUnlockMode3, 0) == kUnlocked) {
                show(ModeSelection, false);
                show(LoadingScreen, true);
                // Mode 3 follows the same steps as leaveFor, with an ad requested between showing
                // the loading screen and naming the scene.
                data.showAd();
                LoadScene::SceneName = sceneName(NextScene);
                store.setInt(keys::kMode, 3);
            } else {
                // A locked mode only asks for the video and stays on this menu; unlockMode later
                // stores the unlock, and the mode must then be chosen again.
                ShellServices::ads().RewardVideo("Mode3");
            }
            break;
        case 4:
            if (store.getInt(keys::kUnlockMode4, 0) == kUnlocked) {
                show(ModeSelection, false);
                show(LoadingScreen, true);
                // Mode 4 has no level list: it starts at index 0, and PlayLevel requests the ad
                // and names the scene.
                PlayLevel(0);
                store.setInt(keys::kMode, 4);
            } else {
                ShellServices::ads().RewardVideo("Mode4");
            }
            break;
        default:
            break;
    }
    ZN_SoundManager::click(*runtime());
}

// Removes the lock mark and stores the unlock, so it still holds the next time the menu opens.
// Numbers other than 3 and 4 do nothing.
void ZN_LevelSelection::unlockMode(int modeNumber) {
    if (modeNumber == 4) {
        show(mode4locked, false);
        storedData().setInt(keys::kUnlockMode4, kUnlocked);
    } else if (modeNumber == 3) {
        show(mode3Locked, false);
        storedData().setInt(keys::kUnlockMode3, kUnlocked);
    }
}

// Takes the index counted from 0 that ZN_GameController uses to pick its level record. Locks are
// not checked here; LevelsInit enforces them by making closed buttons non-interactable.
void ZN_LevelSelection::PlayLevel(int level) {
    ZN_SaveData::Instance().CurrentLevel = level;
    show(LoadingScreen, true);
    ZN_SaveData::Instance().showAd();
    LoadScene::SceneName = sceneName(NextScene);
}

void ZN_LevelSelection::BackBtn() {
    ZN_SoundManager::click(*runtime());
    leaveFor(PreviousScene);
}

// Returns from the level list to the mode menu within the same scene, so nothing is loaded or
// stored.
void ZN_LevelSelection::ModesBtn() {
    ZN_SoundManager::click(*runtime());
    show(LevelSelection, false);
    show(ModeSelection, true);
}

// The level buttons are not registered, because CacheButtons finds them under LevelsPanel at
// start.
void ZN_LevelSelection::describe(engine::Schema<ZN_LevelSelection>& s) {
    s.field("PreviousScene", &ZN_LevelSelection::PreviousScene)
        .field("NextScene", &ZN_LevelSelection::NextScene)
        .field("Locked", &ZN_LevelSelection::Locked)
        .field("PlayableLevels", &ZN_LevelSelection::PlayableLevels)
        .field("LoadingScreen", &ZN_LevelSelection::LoadingScreen)
        .field("LevelsPanel", &ZN_LevelSelection::LevelsPanel)
        .field("ModeSelection", &ZN_LevelSelection::ModeSelection)
        .field("LevelSelection", &ZN_LevelSelection::LevelSelection)
        .field("mode3Locked", &ZN_LevelSelection::mode3Locked)
        .field("mode4locked", &ZN_LevelSelection::mode4locked)
        .operation("CacheButtons", &ZN_LevelSelection::CacheButtons)
        .operation("LevelsInit", &ZN_LevelSelection::LevelsInit)
        .operation("checkMode", &ZN_LevelSelection::checkMode)
        .operation("playMode", &ZN_LevelSelection::playMode)
        .operation("PlayLevel", &ZN_LevelSelection::PlayLevel)
        .operation("BackBtn", &ZN_LevelSelection::BackBtn)
        .operation("ModesBtn", &ZN_LevelSelection::ModesBtn)
        .operation("unlockMode", &ZN_LevelSelection::unlockMode);
}
