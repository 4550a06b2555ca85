/*
 * Plays voices on OpenAL sources, one source per voice slot with the same index in sources_ and
 * voices_. The factories open a real output or a loopback device and pass it to the constructor,
 * which takes ownership and generates the sources up front. play configures a source and starts it
 * at once, or leaves the start to update when a delay runs, or to setPaused when the pause ends.
 * OpenAL calls act on the current context, so public methods call makeCurrent before touching a
 * source, buffer or listener, and the private voice helpers rely on their callers having done so.
 */
#include "engine/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/VoiceLimits.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

constexpr std::size_t kSilentChunkFrames = 1024;

struct LoopbackApi {
    LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT formatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;

    // The functions are usable only as a set, so one missing pointer counts as no loopback
    // support.
    explicit operator bool() const { return open && formatSupported && render; }
};

const LoopbackApi& loopbackApi() {
    // Resolved once, on the first call, and kept for the process, also when the extension is
    // absent and the pointers stay null. The null device argument asks the library itself, since
    // no device is open yet.
    static const LoopbackApi api = [] {
        LoopbackApi a;
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return a;
        a.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        a.formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        a.render =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        return a;
    }();
    return api;
}

// Sends whatever the process writes to stderr into a temporary file while it lives, and gives it
// back as text. The sound libraries (OpenAL's drivers, ALSA) print their own errors there when a
// device cannot be opened, a screenful on a machine with no sound card.
class StderrCapture {
public:
    StderrCapture() {
        // Text still buffered belongs to the real stderr, so it is flushed before the descriptor
        // is redirected.
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? dup(STDERR_FILENO) : -1;
        // A saved_ of -1 means stderr was not redirected. Each failure here ends in that state,
        // and finish then returns empty text and only closes the file if there is one.
        if (saved_ >= 0 && dup2(fileno(file_), STDERR_FILENO) < 0) {
            close(saved_);
            saved_ = -1;
        }
    }
    ~StderrCapture() { finish(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    /// Restores stderr and returns what was written to it meanwhile.
    std::string finish() {
        std::string text;
        // Resetting saved_ and file_ makes a second call harmless, which matters because the
        // destructor calls finish again after an explicit call.
        if (saved_ >= 0) {
            // Flushed while the descriptor still points at the file, so buffered text is captured
            // and does not appear on the restored stderr.
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
            // The redirected descriptor shares its offset with file_, so after the writes it
            // stands at the end and must go back to the start before reading.
            std::rewind(file_);
            char buffer[4096];
            // Reading stops at 65536 bytes, which is 16 full buffers of 4096; longer output is cut
            // off there.
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0 && text.size() < 65536;)
                text.append(buffer, n);
        }
        if (file_) std::fclose(file_);
        file_ = nullptr;
        return text;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::openDefault(int maxVoices) {
    // OpenAL's own messages stay at errors only unless the player asked for more.
    setenv("ALSOFT_LOGLEVEL", "1", 0);
    // Must exist before the device is opened, because the drivers print while they are being
    // tried.
    StderrCapture capture;
    ALCdevice* device = alcOpenDevice(nullptr);
    // Stderr is restored before anything is logged, so a log line written to stderr cannot land in
    // the temporary file.
    const std::string said = capture.finish();
    if (!said.empty()) log::debug("audio: the sound libraries said, opening the default device:\n{}", said);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    ALCint rate = 0;
    // The output device chooses its own mixing rate, so it is read back here; the loopback modes
    // set theirs instead.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<OpenAlAudioDevice>(
        new OpenAlAudioDevice(Mode::Output, device, context, rate, maxVoices));
}

// In this mode nothing is mixed until the caller pulls samples through render, which gives it full
// control of time.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::openLoopback(int sampleRate, int maxVoices) {
    return openLoopbackMode(Mode::Loopback, sampleRate, maxVoices);
}

// In this mode update does the pulling, so voices progress by the frame time without a caller
// reading samples.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::openSilent(int sampleRate, int maxVoices) {
    return openLoopbackMode(Mode::Silent, sampleRate, maxVoices);
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::openLoopbackMode(Mode mode, int sampleRate,
                                                                       int maxVoices) {
    const LoopbackApi& api = loopbackApi();
    if (!api) return nullptr;
    ALCdevice* device = api.open(nullptr);
    if (!device) return nullptr;
    // The mix format is fixed to stereo float because render and the scratch buffer both count two
    // floats per frame.
    if (api.formatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        alcCloseDevice(device);
        return nullptr;
    }
    // HRTF off so panning is plain left/right gain, which tests can measure.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioDevice>(
        new OpenAlAudioDevice(mode, device, context, sampleRate, maxVoices));
}

OpenAlAudioDevice::OpenAlAudioDevice(Mode mode, ALCdevice* device, ALCcontext* context, int sampleRate,
                                     int maxVoices)
    : mode_(mode), device_(device), context_(context), sampleRate_(sampleRate) {
    // Comes first because the al calls below configure whichever context is current.
    makeCurrent();
    if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
    perSourceDistanceModel_ = alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE;
    if (perSourceDistanceModel_) alEnable(AL_SOURCE_DISTANCE_MODEL);
    // Sets the inverse model for the whole context. With the per-source extension each spatial
    // voice overrides it; without it, voices asking for linear rolloff also fade by this model.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);

    // Take as many sources as OpenAL grants, up to the request; the voice pool matches them.
    for (int i = 0; i < std::max(maxVoices, 1); ++i) {
        ALuint source = 0;
        // Reading the error clears it, so the check after alGenSources sees only that call's
        // result.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;
        sources_.push_back(source);
    }
    // Sized by the sources actually granted: if 64 are asked for and 32 are given, the pool has 32
    // slots and each slot index is a valid source index.
    voices_ = SlotPool<Voice>(sources_.size());
    // Two floats per stereo frame, so 1024 frames need 2048 floats.
    if (mode_ == Mode::Silent) scratch_.resize(kSilentChunkFrames * 2);
    setListenerPose(listener_);
}

// Teardown runs from users to owners: sources before the buffers attached to them, since OpenAL
// refuses to delete a buffer in use, then the context once it is no longer current, and the device
// last.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    makeCurrent();
    for (ALuint source : sources_)
        alSourceStop(source);
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (std::uint32_t i = 0; i < buffers_.size(); ++i)
        if (buffers_.live(i)) alDeleteBuffers(1, &buffers_.at(i).al);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlAudioDevice::makeCurrent() const {
    // Several devices may live at once (the game's and a test's); OpenAL has one current context.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void OpenAlAudioDevice::render(std::span<float> out) {
    if (mode_ != Mode::Loopback || out.size() < 2) return;
    makeCurrent();
    // The span holds interleaved stereo, so 512 floats give 256 frames. With an odd size the last
    // float is left untouched.
    loopbackApi().render(device_, out.data(), static_cast<ALCsizei>(out.size() / 2));
}

BufferHandle OpenAlAudioDevice::createBuffer(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return {};
    makeCurrent();
    ALuint al = 0;
    alGetError();
    alGenBuffers(1, &al);
    const auto samples = clip->samples();
    // The size is in bytes: 1000 stereo frames are 2000 samples, or 4000 bytes.
    alBufferData(al, clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->sampleRate());
    // One check covers both generating and filling the buffer. If generating failed, al is still
    // 0, and deleting buffer name 0 does nothing.
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        log::warn("audio: OpenAL refused the buffer for {} (error 0x{:x})", clip->name(), error);
        alDeleteBuffers(1, &al);
        return {};
    }
    const auto index = static_cast<std::uint32_t>(buffers_.acquire());
    // Keeps a reference to the clip next to the OpenAL name, so clipOf can return it and the log
    // can name it while the buffer lives.
    buffers_.at(index) = Buffer{al, std::move(clip)};
    return {index, buffers_.generation(index)};
}

void OpenAlAudioDevice::destroyBuffer(BufferHandle buffer) {
    Buffer* b = buffers_.find(buffer.index, buffer.generation);
    if (!b) return;
    makeCurrent();
    // releaseVoice detaches the buffer from its source, without which OpenAL would refuse the
    // delete below.
    for (std::uint32_t i = 0; i < voices_.size(); ++i)
        if (voices_.live(i) && voices_.at(i).buffer == buffer) releaseVoice(i);
    alDeleteBuffers(1, &b->al);
    buffers_.release(buffer.index);
}

std::shared_ptr<const AudioClip> OpenAlAudioDevice::clipOf(BufferHandle buffer) const {
    const Buffer* b = buffers_.find(buffer.index, buffer.generation);
    return b ? b->clip : nullptr;
}

VoiceHandle OpenAlAudioDevice::play(BufferHandle buffer, const VoiceParams& params) {
    const Buffer* b = buffers_.find(buffer.index, buffer.generation);
    if (!b) return {};
    const std::int64_t slot = voices_.acquire();
    if (slot < 0) {
        if (!warnedFull_)
            log::warn("audio: all {} voices are busy; {} was not played", voices_.size(), b->clip->name());
        warnedFull_ = true;
        return {};
    }
    makeCurrent();
    const auto index = static_cast<std::uint32_t>(slot);
    const bool mono = b->clip->channels() == 1;
    Voice& voice = voices_.at(index);
    // The slot may have held another voice, so the whole record is replaced. Spatial is true only
    // for mono clips, matching the branch configureSource takes, so setPosition later ignores
    // stereo voices.
    voice = Voice{buffer, std::max(params.delaySeconds, 0.0f), false, params.spatial && mono,
                  params.ignoreListenerPause};
    configureSource(sources_[index], b->al, mono, params);
    // A voice held back by a delay is started by update; one held back only by the pause is
    // started by setPaused on resume.
    if (voice.delayLeft <= 0.0f && (!paused_ || voice.ignorePause)) startVoice(index);
    return {index, voices_.generation(index)};
}

// Sources are reused, so each branch writes the relative flag, position and rolloff factor again;
// otherwise a 2D sound could inherit the placement of the 3D sound that had the source before.
void OpenAlAudioDevice::configureSource(ALuint source, ALuint buffer, bool mono, const VoiceParams& params) {
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, clampVolume(params.volume));
    alSourcef(source, AL_PITCH, clampPitch(params.pitch));
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    if (params.spatial && mono) {
        float minDistance = params.minDistance;
        float maxDistance = params.maxDistance;
        clampDistances(minDistance, maxDistance);
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, params.position.x, params.position.y, params.position.z);
        alSourcef(source, AL_REFERENCE_DISTANCE, minDistance);
        alSourcef(source, AL_MAX_DISTANCE, maxDistance);
        // With factor 1 the inverse model reduces to min / d: a minimum distance of 2 heard from 8
        // away gives a gain of 2 / 8 = 0.25.
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
        if (perSourceDistanceModel_)
            alSourcei(
                source, AL_DISTANCE_MODEL,
                params.rolloff == Rolloff::Linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
    } else {
        // 2D: pinned to the listener, no attenuation.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        // Rolloff 0 switches attenuation off whichever distance model is active.
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
}

void OpenAlAudioDevice::startVoice(std::uint32_t index) {
    alSourcePlay(sources_[index]);
    voices_.at(index).started = true;
}

// The source is stopped first because OpenAL does not allow changing the buffer of a playing or
// paused source. The OpenAL source itself is kept for the next voice in this slot.
void OpenAlAudioDevice::releaseVoice(std::uint32_t index) {
    alSourceStop(sources_[index]);
    alSourcei(sources_[index], AL_BUFFER, 0);
    voices_.release(index);
}

bool OpenAlAudioDevice::sourceFinished(std::uint32_t index) const {
    // A voice waiting for its delay or for the pause to end has not played yet, so its idle source
    // must not be taken for a finished one.
    if (!voices_.at(index).started) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[index], AL_SOURCE_STATE, &state);
    // AL_PAUSED is left out, so a paused voice still counts as playing and keeps its slot.
    return state == AL_STOPPED || state == AL_INITIAL;
}

void OpenAlAudioDevice::stop(VoiceHandle voice) {
    if (!voices_.find(voice.index, voice.generation)) return;
    makeCurrent();
    releaseVoice(voice.index);
}

bool OpenAlAudioDevice::isPlaying(VoiceHandle voice) const {
    if (!voices_.find(voice.index, voice.generation)) return false;
    makeCurrent();
    // A sound can end between two updates while its slot is still live, so the source is asked as
    // well as the pool.
    return !sourceFinished(voice.index);
}

void OpenAlAudioDevice::setVolume(VoiceHandle voice, float volume) {
    if (!voices_.find(voice.index, voice.generation)) return;
    makeCurrent();
    alSourcef(sources_[voice.index], AL_GAIN, clampVolume(volume));
}

void OpenAlAudioDevice::setPitch(VoiceHandle voice, float pitch) {
    if (!voices_.find(voice.index, voice.generation)) return;
    makeCurrent();
    alSourcef(sources_[voice.index], AL_PITCH, clampPitch(pitch));
}

void OpenAlAudioDevice::setPosition(VoiceHandle voice, const glm::vec3& position) {
    const Voice* v = voices_.find(voice.index, voice.generation);
    // A 2D source is positioned relative to the listener, so a world position would be taken as an
    // offset from it.
    if (!v || !v->spatial) return;
    makeCurrent();
    alSource3f(sources_[voice.index], AL_POSITION, position.x, position.y, position.z);
}

void OpenAlAudioDevice::setListenerPose(const ListenerPose& pose) {
    // The copy answers listenerPose without asking OpenAL.
    listener_ = pose;
    makeCurrent();
    // OpenAL expects the forward vector first, then up, in one array of six floats.
    const ALfloat orientation[6] = {pose.forward.x, pose.forward.y, pose.forward.z,
                                    pose.up.x,      pose.up.y,      pose.up.z};
    alListener3f(AL_POSITION, pose.position.x, pose.position.y, pose.position.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioDevice::setListenerVolume(float volume) {
    listenerVolume_ = std::max(volume, 0.0f);
    makeCurrent();
    alListenerf(AL_GAIN, listenerVolume_);
}

void OpenAlAudioDevice::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    makeCurrent();
    for (std::uint32_t i = 0; i < voices_.size(); ++i) {
        if (!voices_.live(i) || voices_.at(i).ignorePause) continue;
        Voice& v = voices_.at(i);
        // Voices that have not started need no action when pausing, because update stops counting
        // their delay while paused_ is set.
        if (paused && v.started) {
            alSourcePause(sources_[i]);
        } else if (!paused && v.started) {
            ALint state = AL_STOPPED;
            alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
            // Only a source that is really paused is resumed. One that had finished before the
            // pause is in the stopped state, and playing it would repeat the sound from the start.
            if (state == AL_PAUSED) alSourcePlay(sources_[i]);
        } else if (!paused && v.delayLeft <= 0.0f) {
            startVoice(i);  // played while paused, with no delay left
        }
    }
}

void OpenAlAudioDevice::update(float deltaSeconds) {
    makeCurrent();
    const float dt = std::max(deltaSeconds, 0.0f);
    // Mixing comes first, so the state checks below see sources already moved on by this frame's
    // time, and a voice started in this update is first mixed in the next one.
    if (mode_ == Mode::Silent) renderSilently(dt);
    for (std::uint32_t i = 0; i < voices_.size(); ++i) {
        if (!voices_.live(i)) continue;
        Voice& v = voices_.at(i);
        if (v.started) {
            // This frees the slot and detaches the buffer; until then a finished voice still
            // occupies one of the pool's places.
            if (sourceFinished(i)) releaseVoice(i);
            continue;
        }
        if (paused_ && !v.ignorePause) continue;
        // Any overshoot is not carried into playback: with 0.05 s left and a step of 0.1 s the
        // clip still starts at its beginning.
        v.delayLeft -= dt;
        if (v.delayLeft <= 0.0f) startVoice(i);
    }
}

void OpenAlAudioDevice::renderSilently(float deltaSeconds) {
    // The fraction of a frame is carried over so that rounding does not slow the sound down. At
    // 22050 Hz, a step of 0.0625 s owes 1378.125 frames: 1378 are rendered now and 0.125 waits for
    // the next call.
    silentFramesOwed_ += double(deltaSeconds) * sampleRate_;
    auto frames = static_cast<std::size_t>(silentFramesOwed_);
    silentFramesOwed_ -= static_cast<double>(frames);
    while (frames > 0) {
        // Limits each pass to the scratch buffer's size, so 1378 frames are rendered as 1024 and
        // then 354. The samples are overwritten and never read; rendering serves only to move the
        // sources forward.
        const std::size_t chunk = std::min(frames, kSilentChunkFrames);
        loopbackApi().render(device_, scratch_.data(), static_cast<ALCsizei>(chunk));
        frames -= chunk;
    }
}

}  // namespace engine::audio
