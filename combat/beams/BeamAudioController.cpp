/*
 * Turns beam changes into sound: a fade-in plays the start sound, and each reported level sets the
 * hum's volume. The hum is controlled by volume alone, so its source must already be playing to be
 * heard. Either source may be unset.
 */
#include "combat/beams/BeamAudioController.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void BeamAudioController::onStart() {
    if (beamOngoingAudio) beamOngoingAudio->volume = 0.0f;
}

// A pulsing beam passes through no fade-in, so its start sound has to come from PlayBeamStarted
// through the start event.
void BeamAudioController::OnBeamStateChanged(BeamState newBeamState) {
    if (newBeamState == BeamState::FadingIn) PlayBeamStarted();
}

void BeamAudioController::PlayBeamStarted() {
    if (beamStartedAudio) beamStartedAudio->Play();
}

void BeamAudioController::OnBeamLevelSet(float beamLevel) {
    // A level of 0.5 with a maximum of 0.8 gives a volume of 0.4.
    if (beamOngoingAudio) beamOngoingAudio->volume = maxBeamOngoingAudioVolume * beamLevel;
}

void BeamAudioController::describe(engine::Schema<BeamAudioController>& s) {
    s.field("beamStartedAudio", &BeamAudioController::beamStartedAudio)
        .field("beamOngoingAudio", &BeamAudioController::beamOngoingAudio)
        .field("maxBeamOngoingAudioVolume", &BeamAudioController::maxBeamOngoingAudioVolume)
        .operation("OnBeamLevelSet", &BeamAudioController::OnBeamLevelSet)
        .operation("PlayBeamStarted", &BeamAudioController::PlayBeamStarted);
}

}  // namespace Halden::Skirmish
