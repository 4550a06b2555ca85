/*
 * Turns a source's fields into device voices. Play and PlayOneShot take a snapshot of the fields
 * with params, get the clip's buffer from the AudioService and keep the returned handles: one in
 * main_, which the next Play replaces, and a list for one-shots that may overlap. When no service
 * is found, no voice is touched. Content reaches clips through the Codec at the end, which checks
 * the path and calls loadClip.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <map>

#include "engine/audio/AudioService.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace engine::audio {

bool isValidClipPath(const std::string& path) {
    // The dots are found by plain substring search, so a name such as a..b.wav is refused just
    // like ../a.wav.
    return !path.empty() && path.find("..") == std::string::npos && path.front() != '/';
}

std::shared_ptr<const AudioClip> loadClip(const std::string& path, std::string& error) {
    static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
    // Only successful loads enter the cache, keyed by the exact path text, so a failed path is
    // tried again on the next call. The map holds a reference, so a loaded clip stays in memory
    // until the process ends.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!isValidClipPath(path)) {
        error = "invalid sound path \"" + path + "\"";
        return nullptr;
    }
    ContentLibrary* library = ContentLibrary::current();
    const auto root = library ? library->root() : ContentLibrary::defaultRoot();
    ClipResult r = loadAudioClip(root / path);
    if (!r) {
        error = r.error;
        return nullptr;
    }
    cache.emplace(path, r.clip);
    return r.clip;
}

AudioService* AudioSource::service() const {
    Runtime* rt = runtime();
    return rt ? rt->service<AudioService>() : nullptr;
}

VoiceParams AudioSource::params(float volumeScale) const {
    VoiceParams p;
    p.volume = mute ? 0.0f : volume * volumeScale;
    p.pitch = pitch > 0.0f ? pitch : 0.01f;
    p.loop = loop;
    // The blend acts as a switch, not a mix: 0.49 plays 2D and 0.5 plays 3D.
    p.spatial = spatialBlend >= 0.5f;
    p.position = node()->position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    p.ignoreListenerPause = ignoreListenerPause;
    return p;
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float seconds) {
    AudioService* s = service();
    if (!s || !clip) return;
    s->device().stop(main_);
    VoiceParams p = params(1.0f);
    p.delaySeconds = std::max(seconds, 0.0f);
    main_ = s->device().play(s->bufferFor(clip.clip), p);
}

void AudioSource::PlayOneShot(const ClipRef& oneShot, float volumeScale) {
    AudioService* s = service();
    if (!s || !oneShot) return;
    VoiceParams p = params(volumeScale);
    p.loop = false;
    // Finished one-shots are dropped before a new one is added, so the list does not grow with
    // each call. An empty handle from a play that found no free voice goes the same way, since it
    // reads as not playing.
    std::erase_if(oneShots_, [s](VoiceHandle v) { return !s->device().isPlaying(v); });
    oneShots_.push_back(s->device().play(s->bufferFor(oneShot.clip), p));
}

void AudioSource::Stop() {
    if (AudioService* s = service()) {
        s->device().stop(main_);
        for (VoiceHandle v : oneShots_)
            s->device().stop(v);
    }
    main_ = {};
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    AudioService* s = service();
    return s && s->device().isPlaying(main_);
}

void AudioSource::setVolume(float v) {
    volume = v;
    // Reaches only the main voice; one-shots keep the volume they started with. While muted, the
    // new value is stored but the voice stays at 0.
    if (AudioService* s = service()) s->device().setVolume(main_, mute ? 0.0f : v);
}

void AudioSource::setPitch(float p) {
    pitch = p;
    if (AudioService* s = service()) s->device().setPitch(main_, p);
}

void AudioSource::onEnable() {
    live_.join(*this);
    if (playOnAwake) Play();
}
void AudioSource::onDisable() {
    Stop();
    live_.leave();
}
void AudioSource::onDestroy() {
    // After onDisable the handles are already empty, so this second Stop has nothing left to end.
    Stop();
}

void AudioSource::syncVoices(AudioService& s) {
    if (spatialBlend < 0.5f) return;
    const glm::vec3 p = node()->position();
    // The device ignores this for a voice that started as 2D, so raising spatialBlend takes effect
    // at the next play.
    s.device().setPosition(main_, p);
    for (VoiceHandle v : oneShots_)
        s.device().setPosition(v, p);
}

void AudioSource::describe(Schema<AudioSource>& s) {
    s.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("mute", &AudioSource::mute)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .operation("Play", &AudioSource::Play)
        .operation("Stop", &AudioSource::Stop)
        .operation("PlayOneShot", &AudioSource::playOneShotClip);
}

}  // namespace engine::audio

namespace engine {

void Codec<audio::ClipRef>::read(const Json& j, audio::ClipRef& out, ReadContext& ctx) {
    out = {};
    if (j.is_null()) return;
    if (!j.is_string()) return ctx.error("expected a sound file path, got " + describeJson(j));
    std::string error;
    out.path = j.get<std::string>();
    if (!audio::isValidClipPath(out.path)) return ctx.error("invalid sound path \"" + out.path + "\"");
    // A sound file that cannot be read or decoded costs only that sound: the scene loads silent there.
    out.clip = audio::loadClip(out.path, error);
    // The path stays set although the clip is empty, so writing the scene back keeps the
    // reference.
    if (!out.clip) log::error("{} {}: sound left out: {}", ctx.file(), ctx.pointer(), error);
}

}  // namespace engine
