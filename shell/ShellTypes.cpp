/*
 * Gives the content system its list of shell types: the scene enum, the plain records and the
 * components, each under a string name. It runs as one pass guarded by a single lookup, so calling
 * it again changes nothing.
 */
#include "shell/ShellTypes.h"

#include "engine/content/Schema.h"
#include "shell/BannerFade.h"
#include "shell/FittedPaint.h"
#include "shell/LoadScene.h"
#include "shell/MenuNavigation.h"
#include "shell/PlayerCustomization.h"
#include "shell/RewardVideoButton.h"
#include "shell/SplashPanel.h"
#include "shell/Turntable.h"
#include "shell/ZN_CashUpdate.h"
#include "shell/ZN_ControlSettings.h"
#include "shell/ZN_Customization.h"
#include "shell/ZN_GameController.h"
#include "shell/ZN_GraphicSetting.h"
#include "shell/ZN_LevelSelection.h"
#include "shell/ZN_MainMenu.h"
#include "shell/ZN_PlayerLookSettings.h"
#include "shell/ZN_PlayerSelection.h"
#include "shell/ZN_SoundManager.h"

void registerShellTypes() {
    auto& r = engine::TypeRegistry::instance();
    // One name stands for the whole list. If ZN_GameController were already registered elsewhere,
    // everything below would be skipped, and if its own registration were dropped, a second call
    // would run through the list again.
    if (r.find("ZN_GameController")) return;
    // The pairs are written out by hand, so a scene added to the enum needs a line here as well
    // before content can name it.
    r.registerEnum<Scenes>("Scenes", {{"ZN_Splash", Scenes::ZN_Splash},
                                      {"ZN_MainMenu", Scenes::ZN_MainMenu},
                                      {"ZN_PlayerSelection", Scenes::ZN_PlayerSelection},
                                      {"ZN_LevelSelection", Scenes::ZN_LevelSelection},
                                      {"ZN_Gameplay", Scenes::ZN_Gameplay}});
    r.registerStruct<Level_Data>("Level_Data");
    r.registerStruct<Game_Dialogues>("Game_Dialogues");
    r.registerComponent<LoadScene>("LoadScene");
    r.registerComponent<SplashPanel>("SplashPanel");
    r.registerComponent<ZN_SoundManager>("ZN_SoundManager");
    r.registerComponent<ZN_CashUpdate>("ZN_CashUpdate");
    r.registerComponent<BannerFade>("BannerFade");
    r.registerComponent<ZN_GameController>("ZN_GameController");
    r.registerStruct<PlayerAttributes>("PlayerAttributes");
    r.registerStruct<Selection_Elements>("Selection_Elements");
    r.registerStruct<TyresModel>("TyresModel");
    // The element type of ZN_Customization::Players, registered ahead of the component that holds
    // it.
    r.registerStruct<playerStats>("playerStats");
    r.registerComponent<ZN_MainMenu>("ZN_MainMenu");
    r.registerComponent<ZN_GraphicSetting>("ZN_GraphicSetting");
    r.registerComponent<ZN_ControlSettings>("ZN_ControlSettings");
    r.registerComponent<ZN_PlayerLookSettings>("ZN_PlayerLookSettings");
    r.registerComponent<ZN_PlayerSelection>("ZN_PlayerSelection");
    r.registerComponent<ZN_LevelSelection>("ZN_LevelSelection");
    r.registerComponent<ZN_Customization>("ZN_Customization");
    r.registerComponent<PlayerCustomization>("PlayerCustomization");
    r.registerComponent<FittedPaint>("FittedPaint");
    r.registerComponent<MenuNavigation>("MenuNavigation");
    r.registerComponent<Turntable>("Turntable");
    r.registerComponent<RewardVideoButton>("RewardVideoButton");
}
