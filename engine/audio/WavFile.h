#pragma once
// RIFF/WAVE reading (PCM, 8 or 16 bits, mono or stereo) and 16-bit PCM writing.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

/// Sample rates a clip may have; every rate a sound file really uses lies well inside.
inline constexpr std::uint32_t kMinSampleRate = 1000;
inline constexpr std::uint32_t kMaxSampleRate = 384000;

/// Decodes a WAV image. Accepts format tag 1 (PCM) and WAVE_FORMAT_EXTENSIBLE with a PCM
/// sub-format, 8-bit (unsigned) or 16-bit samples, one or two channels, a sample rate from kMinSampleRate to
/// kMaxSampleRate; chunks may come in any order and unknown chunks are skipped. 8-bit samples are widened to
/// 16 bits. Every error starts with `name` and says what is wrong, e.g. "a.wav: 24 bits per sample (only 8 or
/// 16)".
ClipResult decodeWav(std::span<const std::uint8_t> bytes, std::string_view name);

/// Reads and decodes a WAV file; the clip is named after the path.
ClipResult loadWav(const std::filesystem::path& path);

/// Encodes a clip as a canonical 44-byte-header 16-bit PCM WAV image.
std::vector<std::uint8_t> encodeWav(const AudioClip& clip);

/// Writes encodeWav(clip) to `path`; on failure returns false with `error` naming the path.
bool writeWav(const std::filesystem::path& path, const AudioClip& clip, std::string& error);

}  // namespace engine::audio
