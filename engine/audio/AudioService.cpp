/*
 * Ties audio to the frame: sources ask bufferFor for a clip's device buffer when they play, and
 * present pushes the listener state, then the source positions, and last advances the device. That
 * order lets a delayed voice that falls due this frame start with this frame's pose, volume and
 * position.
 */
#include "engine/audio/AudioService.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneOrder.h"

namespace engine::audio {

AudioService::AudioService(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

AudioService::~AudioService() {
    for (auto& [clip, buffer] : buffers_)
        device_->destroyBuffer(buffer);
}

BufferHandle AudioService::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return {};
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second;
    BufferHandle b = device_->createBuffer(clip);
    // A refused upload is stored too, as an empty handle, so later calls return it without asking
    // the device again.
    buffers_.emplace(clip.get(), b);
    return b;
}

void AudioService::present(Runtime& runtime) {
    // The first listener in scene order gives the pose.
    const AudioListener* listener = nullptr;
    LiveList<AudioListener>::forEachIn(runtime, [&](const AudioListener& l) {
        if (!listener || precedesInScene(*l.node(), *listener->node())) listener = &l;
    });
    // Without a live listener the device keeps the pose it was last given.
    if (listener) {
        const Node* n = listener->node();
        ListenerPose pose;
        pose.position = n->position();
        pose.forward = n->forward();
        pose.up = n->up();
        device_->setListenerPose(pose);
    }
    device_->setListenerVolume(AudioListener::volume());
    device_->setPaused(AudioListener::pause());
    LiveList<AudioSource>::forEachIn(runtime, [this](AudioSource& s) { s.syncVoices(*this); });
    device_->update(runtime.time().unscaledDeltaTime);
}

void registerAudioTypes() {
    auto& r = TypeRegistry::instance();
    if (r.find("AudioSource")) return;
    r.registerComponent<AudioSource>("AudioSource");
    r.registerComponent<AudioListener>("AudioListener");
}

}  // namespace engine::audio
