/*
 * Keeps one looping sound playing from onCreate on and changes only its volume, so switching the
 * jetpack on or off fades the sound instead of restarting it.
 */
#include "mechs/RigidbodyCharacterJetpackAudio.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/content/Schema.h"
#include "engine/core/Time.h"
#include "mechs/RigidbodyCharacterController.h"

namespace Halden::Skirmish {

void RigidbodyCharacterJetpackAudio::onCreate() {
    if (!jetpackAudio) return;
    jetpackAudio->loop = true;
    jetpackAudio->setVolume(0.0f);
    jetpackAudio->Play();
}

void RigidbodyCharacterJetpackAudio::update() {
    if (!jetpackAudio || !m_RigidbodyCharacterController) return;
    const float goal = m_RigidbodyCharacterController->Jetpacking() ? maxVolume : 0.0f;
    // At speed 5 and a 0.02 s frame, t is 0.1, so a fade to 1 goes 0, 0.1, 0.19. The clamp stops a
    // long frame from overshooting the goal.
    const float t = std::clamp(volumeChangeSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    jetpackAudio->setVolume(jetpackAudio->volume + (goal - jetpackAudio->volume) * t);
}

void RigidbodyCharacterJetpackAudio::describe(engine::Schema<RigidbodyCharacterJetpackAudio>& s) {
    using C = RigidbodyCharacterJetpackAudio;
    s.field("m_RigidbodyCharacterController", &C::m_RigidbodyCharacterController)
        .field("jetpackAudio", &C::jetpackAudio)
        .field("maxVolume", &C::maxVolume)
        .field("volumeChangeSpeed", &C::volumeChangeSpeed);
}

}  // namespace Halden::Skirmish
