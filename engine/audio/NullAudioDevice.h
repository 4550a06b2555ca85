#pragma once
// A device that makes no sound but keeps the same timing as a real one, and records every play
// so tests can assert on what the game asked for.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SlotPool.h"

namespace engine::audio {

/// One call to play(), as it was made.
struct PlayRecord {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    double time = 0.0;  ///< Device time (sum of update deltas) when play() was called.
    VoiceHandle voice;  ///< Empty when no voice was free.
};

/// A live voice of the null device, with its current settings.
struct NullVoice {
    std::shared_ptr<const AudioClip> clip;
    BufferHandle buffer;
    VoiceParams params;      ///< Updated by setVolume / setPitch / setPosition.
    double delayLeft = 0.0;  ///< Seconds before it starts.
    double playhead = 0.0;   ///< Seconds into the clip; wraps for loops.
};

/// Voices end after clip length / pitch of advanced time (not counting delay or paused time);
/// loops never end. Time only moves in update(deltaSeconds).
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(int maxVoices = 64);

    BufferHandle createBuffer(std::shared_ptr<const AudioClip> clip) override;
    void destroyBuffer(BufferHandle buffer) override;
    std::shared_ptr<const AudioClip> clipOf(BufferHandle buffer) const override;

    VoiceHandle play(BufferHandle buffer, const VoiceParams& params) override;
    void stop(VoiceHandle voice) override;
    bool isPlaying(VoiceHandle voice) const override;
    void setVolume(VoiceHandle voice, float volume) override;
    void setPitch(VoiceHandle voice, float pitch) override;
    void setPosition(VoiceHandle voice, const glm::vec3& position) override;

    void setListenerPose(const ListenerPose& pose) override { listener_ = pose; }
    ListenerPose listenerPose() const override { return listener_; }
    void setListenerVolume(float volume) override;
    float listenerVolume() const override { return listenerVolume_; }
    void setPaused(bool paused) override { paused_ = paused; }
    bool paused() const override { return paused_; }

    void update(float deltaSeconds) override;
    int activeVoiceCount() const override { return voices_.liveCount(); }
    int voiceCapacity() const override { return static_cast<int>(voices_.size()); }

    /// Every play() since construction or clearRecords(), in call order.
    const std::vector<PlayRecord>& records() const { return records_; }
    void clearRecords() { records_.clear(); }
    /// The live voice behind `voice`, or null once it has ended or been stopped.
    const NullVoice* voice(VoiceHandle voice) const { return voices_.find(voice.index, voice.generation); }
    /// Sum of all update deltas.
    double time() const { return time_; }

private:
    void advance(std::uint32_t index, double deltaSeconds);

    SlotPool<std::shared_ptr<const AudioClip>> buffers_;
    SlotPool<NullVoice> voices_;
    std::vector<PlayRecord> records_;
    ListenerPose listener_;
    float listenerVolume_ = 1.0f;
    bool paused_ = false;
    bool warnedFull_ = false;
    double time_ = 0.0;
};

}  // namespace engine::audio
