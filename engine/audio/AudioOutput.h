#pragma once
// Picks the game's audio device.

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

/// Which device openAudioOutput() ended up with.
enum class AudioOutputKind {
    Speakers,  ///< OpenAL's default output device.
    Silent,    ///< No output device: OpenAL mixing into nothing, so timing stays real.
    Null,      ///< OpenAL unusable: NullAudioDevice.
};

struct AudioOutput {
    std::unique_ptr<AudioDevice> device;  ///< Never null.
    AudioOutputKind kind = AudioOutputKind::Null;
};

/// Opens the default output; failing that a silent OpenAL device; failing that a NullAudioDevice.
/// Logs exactly one warning whenever the default output could not be opened, and nothing otherwise.
///
/// (OpenAL Soft picks its driver list once per process, at the first call, so setting
/// ALSOFT_DRIVERS=null after the default device has failed has no effect. The silent device gives
/// the same result as the null driver without depending on that. ALSOFT_DRIVERS=null set before
/// start-up still works and yields Speakers backed by the null driver.)
AudioOutput openAudioOutput(int maxVoices = 64);

}  // namespace engine::audio
