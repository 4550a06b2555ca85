/*
 * Simulates playback on a clock instead of mixing sound. Clips sit in one slot pool and voices in
 * another; play copies the clip pointer and the clamped settings into a voice slot, and update
 * walks the live voices, with advance releasing those that reach the end of their clip. Handles
 * carry an index and a generation, so calls with a stale handle find no slot and change nothing.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/VoiceLimits.h"
#include "engine/core/Log.h"

namespace engine::audio {

// At least one slot, because SlotPool takes a capacity of 0 as unbounded and would then grow
// without limit.
NullAudioDevice::NullAudioDevice(int maxVoices) : voices_(static_cast<std::size_t>(std::max(maxVoices, 1))) {}

BufferHandle NullAudioDevice::createBuffer(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return {};
    // This pool is unbounded, so acquire cannot return -1 here.
    const auto index = static_cast<std::uint32_t>(buffers_.acquire());
    buffers_.at(index) = std::move(clip);
    return {index, buffers_.generation(index)};
}

void NullAudioDevice::destroyBuffer(BufferHandle buffer) {
    if (!buffers_.find(buffer.index, buffer.generation)) return;
    // Each voice holds its own clip pointer and would play on, so voices of this buffer are ended
    // first.
    for (std::uint32_t i = 0; i < voices_.size(); ++i)
        if (voices_.live(i) && voices_.at(i).buffer == buffer) voices_.release(i);
    buffers_.release(buffer.index);
}

std::shared_ptr<const AudioClip> NullAudioDevice::clipOf(BufferHandle buffer) const {
    const auto* clip = buffers_.find(buffer.index, buffer.generation);
    return clip ? *clip : nullptr;
}

VoiceHandle NullAudioDevice::play(BufferHandle buffer, const VoiceParams& params) {
    const auto* clip = buffers_.find(buffer.index, buffer.generation);
    if (!clip) return {};
    VoiceParams clamped = params;
    clamped.volume = clampVolume(params.volume);
    clamped.pitch = clampPitch(params.pitch);
    // Works on the copy: a min of 5 with a max of 2 becomes 5 and 5.
    clampDistances(clamped.minDistance, clamped.maxDistance);

    const std::int64_t slot = voices_.acquire();
    VoiceHandle handle;
    if (slot < 0) {
        // The flag is never reset, so a device warns once in its lifetime.
        if (!warnedFull_)
            log::warn("audio: all {} voices are busy; {} was not played", voices_.size(), (*clip)->name());
        warnedFull_ = true;
    } else {
        const auto index = static_cast<std::uint32_t>(slot);
        voices_.at(index) =
            NullVoice{*clip, buffer, clamped, std::max(0.0, double(params.delaySeconds)), 0.0};
        handle = {index, voices_.generation(index)};
    }
    // Plays that found no free voice are recorded too, with an empty handle; an unknown buffer
    // returned earlier and leaves no record.
    records_.record({*clip, clamped, time_, handle});
    return handle;
}

void NullAudioDevice::stop(VoiceHandle voice) {
    if (voices_.find(voice.index, voice.generation)) voices_.release(voice.index);
}

bool NullAudioDevice::isPlaying(VoiceHandle voice) const {
    return voices_.find(voice.index, voice.generation) != nullptr;
}

void NullAudioDevice::setVolume(VoiceHandle voice, float volume) {
    if (auto* v = voices_.find(voice.index, voice.generation)) v->params.volume = clampVolume(volume);
}

void NullAudioDevice::setPitch(VoiceHandle voice, float pitch) {
    if (auto* v = voices_.find(voice.index, voice.generation)) v->params.pitch = clampPitch(pitch);
}

void NullAudioDevice::setPosition(VoiceHandle voice, const glm::vec3& position) {
    if (auto* v = voices_.find(voice.index, voice.generation); v && v->params.spatial)
        v->params.position = position;
}

void NullAudioDevice::setListenerVolume(float volume) {
    listenerVolume_ = std::max(volume, 0.0f);
}

void NullAudioDevice::update(float deltaSeconds) {
    const double dt = std::max(0.0, double(deltaSeconds));
    time_ += dt;
    // Releasing inside the loop is fine, since slots keep their index.
    for (std::uint32_t i = 0; i < voices_.size(); ++i)
        if (voices_.live(i)) advance(i, dt);
}

void NullAudioDevice::advance(std::uint32_t index, double deltaSeconds) {
    NullVoice& v = voices_.at(index);
    if (paused_ && !v.params.ignoreListenerPause) return;
    double step = deltaSeconds;
    if (v.delayLeft > 0.0) {
        // Time beyond the delay goes to playback: with 0.3 s left and a 0.5 s step, the clip
        // advances by 0.2 s times pitch.
        const double waited = std::min(step, v.delayLeft);
        v.delayLeft -= waited;
        step -= waited;
        if (v.delayLeft > 0.0) return;
    }
    const double length = v.clip->lengthSeconds();
    v.playhead += step * v.params.pitch;
    if (!v.params.loop && v.playhead >= length) {
        // Resets the slot's value, so v must not be read after this.
        voices_.release(index);
    } else if (v.params.loop && length > 0.0) {
        // Keeps the overshoot: 4.5 s into a 2 s loop becomes 0.5 s. Zero-length loops skip this,
        // as fmod by 0 gives NaN.
        v.playhead = std::fmod(v.playhead, length);
    }
}

}  // namespace engine::audio
