/*
 * Plays one-shot clips through a shared audio source and switches music by activating one of two
 * nodes and deactivating the other. onCreate enters the first manager in the live list and
 * onDestroy takes it out. The static click and refused look the manager up there on each call, so
 * their callers hold no pointer to it.
 */
#include "shell/ZN_SoundManager.h"

#include "engine/core/Runtime.h"

ZN_SoundManager* ZN_SoundManager::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<ZN_SoundManager>();
}

void ZN_SoundManager::onCreate() {
    // Must be tested before join: once listed, this object would find itself and take the destroy
    // branch.
    if (!instance(*runtime())) {
        live_.join(*this);
    } else {
        node()->destroy();
    }
    runtime()->keepAcrossLoads(*node());
}

void ZN_SoundManager::onStart() {
    playMainMenuSound();
}

void ZN_SoundManager::onDestroy() {
    live_.leave();
}

void ZN_SoundManager::onButtonClickSound(const engine::audio::ClipRef& clip) {
    if (soundSource) soundSource->PlayOneShot(clip);
}

void ZN_SoundManager::playMainMenuSound() {
    // Each node is checked on its own, so with one unset the other still switches.
    if (mainMenuSound) mainMenuSound->setActive(true);
    if (gamePlaySound) gamePlaySound->setActive(false);
}

void ZN_SoundManager::playGamePlaySound() {
    if (mainMenuSound) mainMenuSound->setActive(false);
    if (gamePlaySound) gamePlaySound->setActive(true);
}

void ZN_SoundManager::click(const engine::Runtime& runtime) {
    ZN_SoundManager* manager = instance(runtime);
    // A manager whose soundSource is unset stays silent too.
    if (manager && manager->soundSource) manager->soundSource->PlayOneShot(manager->buttonMainSound);
}

void ZN_SoundManager::refused(const engine::Runtime& runtime) {
    ZN_SoundManager* manager = instance(runtime);
    if (manager && manager->soundSource) manager->soundSource->PlayOneShot(manager->refusedSound);
}

void ZN_SoundManager::describe(engine::Schema<ZN_SoundManager>& s) {
    s.field("buttonMainSound", &ZN_SoundManager::buttonMainSound)
        .field("refusedSound", &ZN_SoundManager::refusedSound)
        .field("soundSource", &ZN_SoundManager::soundSource)
        .field("mainMenuSound", &ZN_SoundManager::mainMenuSound)
        .field("gamePlaySound", &ZN_SoundManager::gamePlaySound)
        .operation("onButtonClickSound", &ZN_SoundManager::onButtonClickSound)
        .operation("playMainMenuSound", &ZN_SoundManager::playMainMenuSound)
        .operation("playGamePlaySound", &ZN_SoundManager::playGamePlaySound);
}
