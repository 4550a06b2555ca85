#pragma once
// A sound emitter on a node: plays its clip (2D, or 3D at the node's position), one-shots of
// other clips, with volume, pitch and loop. With `playOnAwake` it starts each time it is
// enabled; it stops when disabled.

#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipRef.h"
#include "engine/content/Schema.h"
#include "engine/core/Component.h"
#include "engine/core/LiveList.h"

namespace engine::audio {

class AudioService;

class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    /// 0 = 2D (heard the same everywhere), 1 = 3D at the node's position.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool mute = false;
    /// Keeps playing while the listener is paused (UI sounds).
    bool ignoreListenerPause = false;

    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(const ClipRef& oneShot, float volumeScale = 1.0f);
    /// PlayOneShot at full volume (the form content binds).
    void playOneShotClip(const ClipRef& oneShot) { PlayOneShot(oneShot, 1.0f); }
    void Stop();
    bool isPlaying() const;
    void setVolume(float v);
    void setPitch(float p);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Moves 3D voices with the node (called by the audio service each frame).
    void syncVoices(AudioService& service);

    static void describe(Schema<AudioSource>& s);

private:
    LiveEntry<AudioSource> live_;
    VoiceParams params(float volumeScale) const;
    AudioService* service() const;
    VoiceHandle main_;
    std::vector<VoiceHandle> oneShots_;
};

/// Marks the node whose pose the listener takes (usually the main camera). The listener's
/// global volume and pause are run-wide settings.
class AudioListener : public Component {
public:
    static float volume() { return volume_; }
    static void setVolume(float v) { volume_ = v < 0.0f ? 0.0f : v; }
    static bool pause() { return paused_; }
    static void setPause(bool p) { paused_ = p; }

    void onEnable() override { live_.join(*this); }
    void onDisable() override { live_.leave(); }

    static void describe(Schema<AudioListener>&) {}

private:
    LiveEntry<AudioListener> live_;
    static inline float volume_ = 1.0f;
    static inline bool paused_ = false;
};

}  // namespace engine::audio
