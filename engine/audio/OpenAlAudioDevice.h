#pragma once
// The OpenAL Soft backend: a real output device, a loopback device rendered on request (tests),
// or a silent device that mixes into a scratch buffer so voices still advance in real time.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SlotPool.h"

// OpenAL's handle types (as alc.h declares them), without pulling its headers into every includer.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine::audio {

class OpenAlAudioDevice final : public AudioDevice {
public:
    enum class Mode {
        Output,    ///< The system's default output; OpenAL mixes on its own thread.
        Loopback,  ///< Mixes only inside render(); deterministic, for tests.
        Silent,    ///< Loopback that update() renders and discards: timing without sound.
    };

    /// Opens the default output device. Returns null when it cannot be opened or has no usable
    /// context; see openAudioOutput() for the fallback chain. What the sound libraries print to
    /// stderr meanwhile is kept off the terminal and logged at debug level.
    static std::unique_ptr<OpenAlAudioDevice> openDefault(int maxVoices = 64);
    /// Opens a loopback device with stereo float output at `sampleRate` and no HRTF, or null.
    static std::unique_ptr<OpenAlAudioDevice> openLoopback(int sampleRate = 44100, int maxVoices = 64);
    /// Opens a silent device (see Mode::Silent), or null.
    static std::unique_ptr<OpenAlAudioDevice> openSilent(int sampleRate = 22050, int maxVoices = 64);

    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    Mode mode() const { return mode_; }
    /// Output rate for loopback and silent devices; the device's own rate for Output.
    int sampleRate() const { return sampleRate_; }
    /// The name OpenAL reports for the device.
    const std::string& deviceName() const { return deviceName_; }

    /// Loopback only (no effect otherwise): mixes `out.size() / 2` frames of interleaved stereo
    /// float samples (left, right, ...) into `out`.
    void render(std::span<float> out);

    BufferHandle createBuffer(std::shared_ptr<const AudioClip> clip) override;
    void destroyBuffer(BufferHandle buffer) override;
    std::shared_ptr<const AudioClip> clipOf(BufferHandle buffer) const override;

    VoiceHandle play(BufferHandle buffer, const VoiceParams& params) override;
    void stop(VoiceHandle voice) override;
    bool isPlaying(VoiceHandle voice) const override;
    void setVolume(VoiceHandle voice, float volume) override;
    void setPitch(VoiceHandle voice, float pitch) override;
    void setPosition(VoiceHandle voice, const glm::vec3& position) override;

    void setListenerPose(const ListenerPose& pose) override;
    ListenerPose listenerPose() const override { return listener_; }
    void setListenerVolume(float volume) override;
    float listenerVolume() const override { return listenerVolume_; }
    void setPaused(bool paused) override;
    bool paused() const override { return paused_; }

    void update(float deltaSeconds) override;
    int activeVoiceCount() const override { return voices_.liveCount(); }
    int voiceCapacity() const override { return static_cast<int>(voices_.size()); }

private:
    struct Buffer {
        unsigned int al = 0;
        std::shared_ptr<const AudioClip> clip;
    };
    struct Voice {
        BufferHandle buffer;
        float delayLeft = 0.0f;
        bool started = false;  // alSourcePlay has been called.
        bool spatial = false;
        bool ignorePause = false;
    };

    OpenAlAudioDevice(Mode mode, ALCdevice_struct* device, ALCcontext_struct* context, int sampleRate,
                      int maxVoices);
    static std::unique_ptr<OpenAlAudioDevice> openLoopbackMode(Mode mode, int sampleRate, int maxVoices);

    void makeCurrent() const;
    void configureSource(unsigned int source, unsigned int buffer, bool mono, const VoiceParams& params);
    void startVoice(std::uint32_t index);
    void releaseVoice(std::uint32_t index);
    bool sourceFinished(std::uint32_t index) const;
    void renderSilently(float deltaSeconds);

    Mode mode_;
    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    int sampleRate_;
    std::string deviceName_;
    bool perSourceDistanceModel_ = false;
    SlotPool<Buffer> buffers_;
    SlotPool<Voice> voices_;
    std::vector<unsigned int> sources_;  // One OpenAL source per voice slot, made up front.
    ListenerPose listener_;
    float listenerVolume_ = 1.0f;
    bool paused_ = false;
    bool warnedFull_ = false;
    double silentFramesOwed_ = 0.0;
    std::vector<float> scratch_;  // Silent mode's mix target, sized once.
};

}  // namespace engine::audio
