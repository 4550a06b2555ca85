#pragma once
// The main menu: starts the menu music with the stored sound setting applied, and offers play,
// the settings and exit dialogues, the link buttons, an interstitial and the rewarded coin video.

#include <string>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "shell/Scenes.h"

class ZN_MainMenu : public engine::Component {
public:
    Scenes NextScene = Scenes::ZN_PlayerSelection;
    engine::Ref<engine::Node> SettingDialogue;
    engine::Ref<engine::Node> ExitDialogue;
    engine::Ref<engine::Node> LoadingScreen;
    engine::Ref<engine::Node> soundOnBtn;   ///< shown while sound is off
    engine::Ref<engine::Node> soundOffBtn;  ///< shown while sound is on

    void onStart() override;
    /// On Android the device's back key (escape) shows the exit dialogue.
    void update() override;

    // UI actions.
    void PlayBtn();
    void DialogueOpen(engine::Ref<engine::Node> dialogue);
    /// Closes a dialogue with a click (the counterpart of DialogueOpen).
    void DialogueClose(engine::Ref<engine::Node> dialogue);
    /// Opens a web address set on the button; only https: addresses are opened.
    void openLink(std::string link);
    void Exit();
    void soundOn();
    void soundOff();
    void checkSound();
    void showAds();
    void RewardVide();

    static void describe(engine::Schema<ZN_MainMenu>& s);
};
