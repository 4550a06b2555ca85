/*
 * Runs the splash timing as a sequence; an unset adsScript skips only the activation, so the next
 * scene still loads after both waits.
 */
#include "shell/SplashPanel.h"

#include "engine/core/Runtime.h"

void SplashPanel::onStart() {
    startSequence(run());
}

engine::Sequence SplashPanel::run() {
    co_await engine::wait(3.0f);
    if (adsScript) adsScript->setActive(true);
    co_await engine::wait(2.0f);
    runtime()->loadScene(sceneName(NextScene));
}

void SplashPanel::describe(engine::Schema<SplashPanel>& s) {
    s.field("NextScene", &SplashPanel::NextScene).field("adsScript", &SplashPanel::adsScript);
}
