/*
 * Saves the global time scale, listener pause and volume in begin() and writes them back in end();
 * active_ pairs the two.
 */
#include "services/ads/FullScreenPause.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

void FullScreenPause::begin() {
    // A second begin() would save the zeroed values, and end() would then restore silence.
    if (active_) return;
    active_ = true;
    timeScale_ = engine::Time::timeScale();
    soundPaused_ = engine::audio::AudioListener::pause();
    volume_ = engine::audio::AudioListener::volume();
    engine::Time::setTimeScale(0.0f);
    // Music and UI sounds ignore the pause; the volume silences them too.
    engine::audio::AudioListener::setPause(true);
    engine::audio::AudioListener::setVolume(0.0f);
}

void FullScreenPause::end() {
    if (!active_) return;
    active_ = false;
    engine::Time::setTimeScale(timeScale_);
    engine::audio::AudioListener::setPause(soundPaused_);
    engine::audio::AudioListener::setVolume(volume_);
}
