/*
 * Both directions go through changeScene, which loads nothing itself: it activates the loading
 * screen and leaves the target in LoadScene::SceneName for the loader to pick up.
 */
#include "shell/ScreenNavigator.h"

#include "engine/core/Time.h"
#include "shell/LoadScene.h"
#include "shell/ZN_SoundManager.h"

void ScreenNavigator::onStart() {
    // Menus run at normal speed whatever screen led here (the gameplay panels stop time).
    engine::Time::setTimeScale(1.0f);
}

void ScreenNavigator::next() {
    changeScene(NextScene);
}
void ScreenNavigator::previous() {
    changeScene(PreviousScene);
}

void ScreenNavigator::changeScene(Scenes scene) {
    ZN_SoundManager::click();
    // Without a loading screen the click still sounds and the name is still stored, but nothing
    // here starts a load.
    if (LoadingScreen) LoadingScreen->setActive(true);
    LoadScene::SceneName = sceneName(scene);
}

void ScreenNavigator::describe(engine::Schema<ScreenNavigator>& s) {
    s.field("NextScene", &ScreenNavigator::NextScene)
        .field("PreviousScene", &ScreenNavigator::PreviousScene)
        .field("LoadingScreen", &ScreenNavigator::LoadingScreen)
        .operation("next", &ScreenNavigator::next)
        .operation("previous", &ScreenNavigator::previous)
        .operation("changeScene", &ScreenNavigator::changeScene);
}
