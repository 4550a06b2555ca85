#pragma once

#include "combat/beams/BeamState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
namespace audio {
class AudioSource;
}
}  // namespace engine

namespace Halden::Skirmish {

/// The beam's sound: a start sound and a hum whose volume follows the level.
class BeamAudioController : public engine::Component {
public:
    engine::Ref<engine::audio::AudioSource> beamStartedAudio;
    engine::Ref<engine::audio::AudioSource> beamOngoingAudio;
    float maxBeamOngoingAudioVolume = 1.0f;

    /// The hum starts silent.
    void onStart() override;
    /// Plays the start sound when the beam begins fading in.
    virtual void OnBeamStateChanged(BeamState newBeamState);
    virtual void OnBeamLevelSet(float beamLevel);
    /// The start sound (bound to the beam's start event).
    void PlayBeamStarted();

    static void describe(engine::Schema<BeamAudioController>& s);
};

}  // namespace Halden::Skirmish
