#pragma once
// Decoded sound data: 16-bit PCM, mono or interleaved stereo, at one sample rate.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

/// An immutable decoded sound. Shared between the content that names it and the devices that
/// upload it, so it is handled through `std::shared_ptr<const AudioClip>`.
class AudioClip {
public:
    /// Builds a clip from interleaved samples. Throws std::invalid_argument naming `name` when
    /// `channels` is not 1 or 2, `sampleRate` is not positive, or the sample count is not a
    /// multiple of `channels`.
    static std::shared_ptr<const AudioClip> fromSamples(std::string name, int channels, int sampleRate,
                                                        std::vector<std::int16_t> samples);

    /// The file path or the name given to fromSamples; used in messages.
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    /// Interleaved samples (left, right, left, ... for stereo).
    std::span<const std::int16_t> samples() const { return samples_; }
    /// Number of sample frames (samples per channel).
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    /// Duration at pitch 1.
    double lengthSeconds() const { return static_cast<double>(frameCount()) / sampleRate_; }

private:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
};

/// Outcome of decoding a clip: either `clip` is set, or `error` says what is wrong and where.
struct ClipResult {
    std::shared_ptr<const AudioClip> clip;
    std::string error;

    explicit operator bool() const { return clip != nullptr; }
};

/// Loads a ".wav" file (extension compared case-insensitively). Any other type, ".ogg" included,
/// is an error. Errors start with the path.
ClipResult loadAudioClip(const std::filesystem::path& path);

/// Reads a whole file; on failure returns false and sets `error` to "<path>: <reason>".
bool readFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error);

}  // namespace engine::audio
