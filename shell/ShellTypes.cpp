#include "shell/ShellTypes.h"

#include "engine/content/Schema.h"
#include "shell/LoadScene.h"
#include "shell/ScreenNavigator.h"
#include "shell/SplashPanel.h"
#include "shell/ZN_CashUpdate.h"
#include "shell/ZN_GameController.h"
#include "shell/ZN_SoundManager.h"

void registerShellTypes() {
    auto& r = engine::TypeRegistry::instance();
    if (r.find("ZN_GameController")) return;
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
    r.registerComponent<ZN_GameController>("ZN_GameController");
    r.registerComponent<ScreenNavigator>("ScreenNavigator");
}
