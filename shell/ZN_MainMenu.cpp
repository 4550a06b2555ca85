/*
 * Runs the main menu as a set of small handlers over shared scene nodes, the stored sound setting
 * and the audio listener. At start it restores normal time, hides the overlays and applies the
 * sound setting before asking for the menu music. The sound handlers change the listener volume,
 * the pair of toggle buttons and the stored value together, so these three stay in step. Play
 * covers the menu with the loading screen and hands over to a blocking load sequence.
 */
#include "shell/ZN_MainMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputService.h"
#include "engine/platform/OpenAddress.h"
#include "engine/platform/QuitRequest.h"
#include "engine/store/Store.h"
#include "shell/BlockingLoad.h"
#include "shell/DevicePlatform.h"
#include "shell/ShellServices.h"
#include "shell/Show.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SaveData.h"
#include "shell/ZN_SoundManager.h"

using engine::audio::AudioListener;

void ZN_MainMenu::onStart() {
    // The pause and end-of-level panels stop time; the menu always runs at normal speed.
    engine::Time::setTimeScale(1.0f);
    show(SettingDialogue, false);
    show(ExitDialogue, false);
    show(LoadingScreen, false);
    checkSound();
    // Comes after checkSound so the listener volume is already 1 or 0 when the music is asked for.
    // Without a sound manager this step is skipped.
    if (auto* sound = ZN_SoundManager::instance(*runtime())) sound->playMainMenuSound();
}

void ZN_MainMenu::update() {
    // Tests for a held key, not a fresh press, so the dialogue is shown again on each update while
    // the key stays down.
    if (isAndroid() && engine::input::inputState().held(engine::input::KeyCode::Escape))
        show(ExitDialogue, true);
}

void ZN_MainMenu::PlayBtn() {
    ZN_SoundManager::click(*runtime());
    // Shown before the load sequence is started, so the screen is already switched on when the
    // load begins.
    show(LoadingScreen, true);
    startSequence(blockingLoad(runtime(), sceneName(NextScene)));
}

void ZN_MainMenu::DialogueOpen(engine::Ref<engine::Node> dialogue) {
    ZN_SoundManager::click(*runtime());
    show(dialogue, true);
}

void ZN_MainMenu::DialogueClose(engine::Ref<engine::Node> dialogue) {
    ZN_SoundManager::click(*runtime());
    show(dialogue, false);
}

void ZN_MainMenu::openLink(std::string link) {
    ZN_SoundManager::click(*runtime());
    engine::platform::openAddress(link);
}

void ZN_MainMenu::Exit() {
    ZN_SoundManager::click(*runtime());
    engine::platform::requestQuit();
}

// Also reached from checkSound at start, so it must work whatever state the buttons are in. The
// volume is raised before the click is requested.
void ZN_MainMenu::soundOn() {
    AudioListener::setVolume(1.0f);
    show(soundOffBtn, true);
    show(soundOnBtn, false);
    storedData().setString(keys::kSound, "on");
    ZN_SoundManager::click(*runtime());
}

void ZN_MainMenu::soundOff() {
    AudioListener::setVolume(0.0f);
    show(soundOffBtn, false);
    show(soundOnBtn, true);
    storedData().setString(keys::kSound, "off");
    ZN_SoundManager::click(*runtime());
}

void ZN_MainMenu::checkSound() {
    engine::Store& store = storedData();
    // A missing key counts as "on", so a first run goes through soundOn, which also writes the
    // key.
    if (!store.has(keys::kSound) || store.getString(keys::kSound, "") == "on") {
        soundOn();
    } else if (store.getString(keys::kSound, "") == "off") {
        soundOff();
    }
}

void ZN_MainMenu::showAds() {
    ZN_SaveData::Instance().showAd();
}

void ZN_MainMenu::RewardVide() {
    ShellServices::ads().RewardVideo("CASH 150");
}

void ZN_MainMenu::describe(engine::Schema<ZN_MainMenu>& s) {
    s.field("NextScene", &ZN_MainMenu::NextScene)
        .field("SettingDialogue", &ZN_MainMenu::SettingDialogue)
        .field("ExitDialogue", &ZN_MainMenu::ExitDialogue)
        .field("LoadingScreen", &ZN_MainMenu::LoadingScreen)
        .field("soundOnBtn", &ZN_MainMenu::soundOnBtn)
        .field("soundOffBtn", &ZN_MainMenu::soundOffBtn)
        .operation("PlayBtn", &ZN_MainMenu::PlayBtn)
        .operation("DialogueOpen", &ZN_MainMenu::DialogueOpen)
        .operation("DialogueClose", &ZN_MainMenu::DialogueClose)
        .operation("openLink", &ZN_MainMenu::openLink)
        .operation("Exit", &ZN_MainMenu::Exit)
        .operation("soundOn", &ZN_MainMenu::soundOn)
        .operation("soundOff", &ZN_MainMenu::soundOff)
        .operation("checkSound", &ZN_MainMenu::checkSound)
        .operation("showAds", &ZN_MainMenu::showAds)
        .operation("RewardVide", &ZN_MainMenu::RewardVide);
}
