#pragma once
// Forward and back buttons of a screen: a click sound, then the screen's loading screen with
// the target scene. Starting a screen sets time scale 1. The screens' own controllers take this
// over as they are built.

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "shell/Scenes.h"

class ScreenNavigator : public engine::Component {
public:
    Scenes NextScene = Scenes::ZN_MainMenu;
    Scenes PreviousScene = Scenes::ZN_MainMenu;
    engine::Ref<engine::Node> LoadingScreen;

    void onStart() override;
    void next();
    void previous();
    /// Shows the loading screen with `scene` as the loader's target.
    void changeScene(Scenes scene);

    static void describe(engine::Schema<ScreenNavigator>& s);
};
