/*
 * Decodes Ogg Vorbis in memory: loadOgg reads the file and hands the bytes to decodeOgg, which
 * checks the size, the decoder's result and the channel count before it builds the clip, and
 * reports each of these failures as text in the ClipResult.
 */
#include "engine/audio/OggFile.h"

#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include <fmt/format.h>

// Only the declarations: the packaged libstb carries the decoder itself.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine::audio {

ClipResult decodeOgg(std::span<const std::uint8_t> bytes, std::string_view name) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {nullptr, fmt::format("{}: file of {} bytes is too large to decode", name, bytes.size())};
    int channels = 0;
    int rate = 0;
    short* raw = nullptr;
    const int frames =
        stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &raw);
    // The decoder allocates this block with malloc; taking ownership at once frees it on every
    // return below.
    const std::unique_ptr<short, decltype(&std::free)> owned(raw, &std::free);
    if (frames < 0 || raw == nullptr)
        return {nullptr, fmt::format("{}: not a decodable Ogg Vorbis stream", name)};
    if (channels != 1 && channels != 2)
        return {nullptr, fmt::format("{}: {} channels (only mono and stereo are supported)", name, channels)};
    // The decoder counts frames per channel, so 1000 stereo frames mean 2000 samples to copy.
    std::vector<std::int16_t> samples(
        raw, raw + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    return {AudioClip::fromSamples(std::string(name), channels, rate, std::move(samples)), {}};
}

ClipResult loadOgg(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readFileBytes(path, bytes, error)) return {nullptr, error};
    return decodeOgg(bytes, path.string());
}

}  // namespace engine::audio
