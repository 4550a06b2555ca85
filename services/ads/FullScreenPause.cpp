#include "services/ads/FullScreenPause.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

void FullScreenPause::begin() {
    if (active_) return;
    active_ = true;
    timeScale_ = engine::Time::timeScale();
    soundPaused_ = engine::audio::AudioListener::pause();
    engine::Time::setTimeScale(0.0f);
    engine::audio::AudioListener::setPause(true);
}

void FullScreenPause::end() {
    if (!active_) return;
    active_ = false;
    engine::Time::setTimeScale(timeScale_);
    engine::audio::AudioListener::setPause(soundPaused_);
}
