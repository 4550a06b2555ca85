#pragma once
// The runtime's audio: owns the device, uploads clips once, applies the listener's pose,
// volume and pause, and moves 3D voices with their nodes once per frame.

#include <memory>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Service.h"

namespace engine::audio {

class AudioService final : public Service {
public:
    explicit AudioService(std::unique_ptr<AudioDevice> device);
    ~AudioService() override;

    AudioDevice& device() { return *device_; }
    /// The device buffer of a clip, uploading it on first use.
    BufferHandle bufferFor(const std::shared_ptr<const AudioClip>& clip);

    void present(Runtime& runtime) override;

private:
    std::unique_ptr<AudioDevice> device_;
    std::unordered_map<const AudioClip*, BufferHandle> buffers_;
};

/// Registers AudioSource and AudioListener for content (once).
void registerAudioTypes();

}  // namespace engine::audio
