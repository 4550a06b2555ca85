/*
 * Builds audio clips from 16-bit samples and loads them from sound files, choosing the loader by
 * file extension. Bad sample data passed to fromSamples throws std::invalid_argument, while file
 * problems come back as an error text with a null clip or a false result.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/WavFile.h"

namespace engine::audio {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::fromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<std::int16_t> samples) {
    // Must come before the frame check below, which divides by `channels`.
    if (channels != 1 && channels != 2)
        throw std::invalid_argument(
            fmt::format("{}: {} channels, only mono and stereo clips exist", name, channels));
    if (sampleRate <= 0)
        throw std::invalid_argument(fmt::format("{}: sample rate {} is not positive", name, sampleRate));
    // Stereo needs an even number of samples: 5 leave a remainder of 1 and are refused. Mono
    // passes with any count.
    if (samples.size() % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument(
            fmt::format("{}: {} samples do not make whole stereo frames", name, samples.size()));
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), channels, sampleRate, std::move(samples)));
}

// Opens the file in binary mode, seeks to the end to learn its size, then reads it in one go.
// `out` is replaced, and an empty file succeeds with no bytes. `error` is written only on failure.
bool readFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot open ({})", path.string(), std::strerror(errno));
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        error = fmt::format("{}: read failed", path.string());
        return false;
    }
    return true;
}

ClipResult loadAudioClip(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // Lower-casing lets ".WAV" match too. The lambda takes unsigned char because tolower is
    // undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".wav") return loadWav(path);
    // Nothing ships as Ogg Vorbis, and no decoder we have is safe on hostile bytes.
    if (ext == ".ogg")
        return {nullptr,
                fmt::format("{}: Ogg Vorbis sounds are not supported; convert it to .wav", path.string())};
    return {nullptr, fmt::format("{}: unknown sound file type \"{}\" (expected .wav)", path.string(), ext)};
}

}  // namespace engine::audio
