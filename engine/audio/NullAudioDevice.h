#pragma once
// A device that makes no sound but keeps the same timing as a real one. It remembers the latest
// plays (and counts them all) so tests can assert on what the game asked for; its memory stays the
// same however long it runs, since it also stands in for a real device in long headless runs.

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/PlayJournal.h"
#include "engine/audio/SlotPool.h"

namespace engine::audio {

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

    /// The latest plays (up to PlayJournal::kDefaultCapacity) since construction or
    /// clearRecords(), in call order, and the count of them all.
    const PlayJournal& records() const { return records_; }
    void clearRecords() { records_.clear(); }
    /// The live voice behind `voice`, or null once it has ended or been stopped.
    const NullVoice* voice(VoiceHandle voice) const { return voices_.find(voice.index, voice.generation); }
    /// Sum of all update deltas.
    double time() const { return time_; }

private:
    void advance(std::uint32_t index, double deltaSeconds);

    SlotPool<std::shared_ptr<const AudioClip>> buffers_;
    SlotPool<NullVoice> voices_;
    PlayJournal records_;
    ListenerPose listener_;
    float listenerVolume_ = 1.0f;
    bool paused_ = false;
    bool warnedFull_ = false;
    double time_ = 0.0;
};

}  // namespace engine::audio
