#pragma once
// The audio backend interface: buffers made from clips, voices that play them, one listener.
//
// Frame contract: the game calls play/stop/set* at any time during a frame and `update(dt)` once
// per frame with the unscaled frame time. `update` starts delayed voices whose delay has run out
// and reaps voices that have finished; it allocates nothing.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

/// A clip uploaded to one device. The default value refers to nothing.
struct BufferHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 never names a live buffer.

    explicit operator bool() const { return generation != 0; }
    bool operator==(const BufferHandle&) const = default;
};

/// One playing (or delayed) sound. Handles of finished voices stay safe to use: they read as
/// not playing and setters ignore them, even after the slot is reused.
struct VoiceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  ///< 0 never names a live voice.

    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceHandle&) const = default;
};

/// How a spatial voice fades with distance d, given min and max distance.
enum class Rolloff {
    Logarithmic,  ///< gain = min / d for d in [min, max], 1 closer, min / max farther.
    Linear,       ///< gain falls linearly from 1 at min to 0 at max.
};

/// Everything a voice starts with.
struct VoiceParams {
    float volume = 1.0f;  ///< Linear gain, >= 0.
    float pitch = 1.0f;   ///< Playback-rate factor, > 0; a clip lasts length / pitch.
    bool loop = false;
    /// false: 2D, heard at full volume in both ears regardless of the listener.
    /// true: 3D at `position` in world space. Only mono clips are panned; stereo clips play 2D.
    bool spatial = false;
    glm::vec3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    Rolloff rolloff = Rolloff::Logarithmic;
    /// Seconds of unscaled time (counted by update) before the voice starts. The voice counts as
    /// playing while it waits.
    float delaySeconds = 0.0f;
    /// Keeps playing (and counting its delay) while the listener is paused, e.g. for UI sounds.
    bool ignoreListenerPause = false;
};

/// The listener's pose in world space. Right-handed, -z forward by default like the cameras.
struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, -1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Uploads a clip. Returns an empty handle (with a warning) only when the backend refuses it.
    virtual BufferHandle createBuffer(std::shared_ptr<const AudioClip> clip) = 0;
    /// Stops every voice playing the buffer, then frees it. Stale handles are ignored.
    virtual void destroyBuffer(BufferHandle buffer) = 0;
    /// The clip behind a live buffer, or null.
    virtual std::shared_ptr<const AudioClip> clipOf(BufferHandle buffer) const = 0;

    /// Starts a voice. Returns an empty handle when `buffer` is stale or every voice is busy
    /// (the latter logs one warning per device).
    virtual VoiceHandle play(BufferHandle buffer, const VoiceParams& params) = 0;
    /// Stops a voice at once (also a delayed one); it no longer counts as playing.
    virtual void stop(VoiceHandle voice) = 0;
    /// True from play() until the voice ends or is stopped, including its delay and any time the
    /// listener is paused.
    virtual bool isPlaying(VoiceHandle voice) const = 0;
    virtual void setVolume(VoiceHandle voice, float volume) = 0;
    virtual void setPitch(VoiceHandle voice, float pitch) = 0;
    /// Moves a spatial voice; ignored for 2D voices.
    virtual void setPosition(VoiceHandle voice, const glm::vec3& position) = 0;

    virtual void setListenerPose(const ListenerPose& pose) = 0;
    virtual ListenerPose listenerPose() const = 0;
    /// Global gain applied on top of every voice, >= 0 (1 by default).
    virtual void setListenerVolume(float volume) = 0;
    virtual float listenerVolume() const = 0;
    /// Pauses every voice that does not ignore the listener pause, delays included; false resumes them.
    virtual void setPaused(bool paused) = 0;
    virtual bool paused() const = 0;

    /// Per frame: counts delays down by `deltaSeconds`, starts due voices, reaps finished ones.
    virtual void update(float deltaSeconds) = 0;
    /// Voices started and not yet ended or stopped.
    virtual int activeVoiceCount() const = 0;
    /// Most voices that can play at once.
    virtual int voiceCapacity() const = 0;
};

}  // namespace engine::audio
