/*
 * Drives a background scene load from a per-frame sequence that fills the bar and releases the
 * scene once it has loaded far enough; ContinueLoadScene can release it sooner.
 */
#include "shell/LoadScene.h"

#include <algorithm>

#include "shell/ShellServices.h"

void LoadScene::onStart() {
    startSequence(load());
}

engine::Sequence LoadScene::load() {
    asyncLoad = runtime()->loadSceneAsync(SceneName);
    asyncLoad->allowSceneActivation = false;
    while (!asyncLoad->isDone()) {
        // Activation is held back until 0.9, so the bar treats that as full: progress 0.45 gives
        // 0.5, and higher values are clamped to 1.
        const float fill = std::clamp(asyncLoad->progress() / 0.9f, 0.0f, 1.0f);
        if (loadingslider) loadingslider->fillAmount = fill;
        if (asyncLoad->progress() >= 0.9f) asyncLoad->allowSceneActivation = true;
        co_await engine::nextFrame();
    }
}

void LoadScene::ContinueLoadScene() {
    ShellServices::ads().ShowInterstitial();
    if (asyncLoad && !asyncLoad->isDone()) asyncLoad->allowSceneActivation = true;
}

void LoadScene::describe(engine::Schema<LoadScene>& s) {
    s.field("loadingslider", &LoadScene::loadingslider)
        .field("ContinueButton", &LoadScene::ContinueButton)
        .field("Loadingtext", &LoadScene::Loadingtext)
        .operation("ContinueLoadScene", &LoadScene::ContinueLoadScene);
}
