#pragma once
// The splash screen: after 3 s it shows the object carrying the ad orchestrator, after 2 s more
// it loads the next scene directly (a blocking load, no loading screen).

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "shell/Scenes.h"

class SplashPanel : public engine::Component {
public:
    Scenes NextScene = Scenes::ZN_MainMenu;
    engine::Ref<engine::Node> adsScript;

    void onStart() override;
    static void describe(engine::Schema<SplashPanel>& s);

private:
    engine::Sequence run();
};
