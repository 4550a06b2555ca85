/*
 * Each OpenAL factory returns null when it fails, which makes the chain fall through to the next
 * kind of device; the last one, NullAudioDevice, needs no OpenAL at all, so callers get a working
 * object on every path.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/core/Log.h"

namespace engine::audio {

AudioOutput openAudioOutput(int maxVoices) {
    if (auto device = OpenAlAudioDevice::openDefault(maxVoices))
        return {std::move(device), AudioOutputKind::Speakers};
    if (auto device = OpenAlAudioDevice::openSilent(22050, maxVoices)) {
        log::warn("audio: no audio output device could be opened; the game runs silent");
        return {std::move(device), AudioOutputKind::Silent};
    }
    log::warn("audio: OpenAL is unusable (no output device, no loopback); the game runs silent");
    return {std::make_unique<NullAudioDevice>(maxVoices), AudioOutputKind::Null};
}

}  // namespace engine::audio
