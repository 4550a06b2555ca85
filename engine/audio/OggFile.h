#pragma once
// Ogg Vorbis decoding through stb_vorbis (the implementation lives in the packaged libstb).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

/// Decodes a whole Ogg Vorbis stream to 16-bit PCM. Streams with more than two channels are
/// rejected. Errors start with `name`.
ClipResult decodeOgg(std::span<const std::uint8_t> bytes, std::string_view name);

/// Reads and decodes an Ogg Vorbis file; the clip is named after the path.
ClipResult loadOgg(const std::filesystem::path& path);

}  // namespace engine::audio
