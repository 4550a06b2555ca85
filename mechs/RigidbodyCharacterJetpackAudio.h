#pragma once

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

class RigidbodyCharacterController;

/// The jetpack's looping sound, faded in while the motor's jetpack is on.
class RigidbodyCharacterJetpackAudio : public engine::Component {
public:
    engine::Ref<RigidbodyCharacterController> m_RigidbodyCharacterController;
    engine::Ref<engine::audio::AudioSource> jetpackAudio;
    float maxVolume = 1.0f;
    float volumeChangeSpeed = 5.0f;

    /// Starts the sound looping at volume 0.
    void onCreate() override;
    void update() override;

    static void describe(engine::Schema<RigidbodyCharacterJetpackAudio>& s);
};

}  // namespace Halden::Skirmish
