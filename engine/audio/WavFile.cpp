/*
 * Turns WAV bytes into an AudioClip and a clip back into WAV bytes, with file wrappers for both
 * directions. Decoding has a fixed order: the RIFF/WAVE tags are checked, findChunks records where
 * the format and data chunks lie, parseFormat validates the fields, and only then are the samples
 * converted. Those helpers return an error text, or nullopt on success, and decodeWav puts the
 * clip's name in front of it. The chunk spans view the caller's bytes, which must stay alive
 * during decoding, while the converted samples are a copy.
 */
#include "engine/audio/WavFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include <fmt/format.h>

namespace engine::audio {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the value low byte first, so neither host byte order nor the alignment of `p` matters.
// Callers check the length beforehand.
std::uint16_t readU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t readU32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before shifting; a plain int would reach its sign bit when
    // the top byte is 0x80 or more.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void putU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// Low half first: 0x00012345 is written as 45 23 01 00.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

struct Format {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

struct Chunks {
    std::span<const std::uint8_t> fmt;
    std::span<const std::uint8_t> data;
    bool haveFmt = false;
    bool haveData = false;
};

// Walks the chunk list after the 12-byte RIFF header. A missing pad byte after the last chunk is
// tolerated (many writers omit it); a chunk that claims more bytes than the file holds is not.
std::optional<std::string> findChunks(std::span<const std::uint8_t> bytes, Chunks& chunks) {
    std::size_t pos = 12;
    while (pos < bytes.size()) {
        // The loop condition keeps `pos` below the size, so this subtraction cannot wrap.
        if (bytes.size() - pos < 8) return fmt::format("truncated chunk header at byte {}", pos);
        const std::string_view id(reinterpret_cast<const char*>(bytes.data() + pos), 4);
        const std::uint32_t size = readU32(bytes.data() + pos + 4);
        const std::size_t body = pos + 8;
        // Compares with the bytes that remain instead of computing body + size, so a huge declared
        // size cannot overflow the check. It also keeps the subspan below within bounds.
        if (size > bytes.size() - body)
            return fmt::format("'{}' chunk at byte {} declares {} bytes but only {} follow", id, pos, size,
                               bytes.size() - body);
        const auto content = bytes.subspan(body, size);
        // The first chunk of each kind wins; later duplicates are skipped like unknown chunks.
        if (id == "fmt " && !chunks.haveFmt) {
            chunks.fmt = content;
            chunks.haveFmt = true;
        } else if (id == "data" && !chunks.haveData) {
            chunks.data = content;
            chunks.haveData = true;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte body at
        // 20 leads to 26. If that pad is absent at the end, `pos` lands one past the size and the
        // loop stops.
        pos = body + size + (size & 1u);
    }
    if (!chunks.haveFmt) return std::string("no 'fmt ' chunk");
    if (!chunks.haveData) return std::string("no 'data' chunk");
    return std::nullopt;
}

std::optional<std::string> parseFormat(std::span<const std::uint8_t> fmtChunk, Format& format) {
    if (fmtChunk.size() < 16)
        return fmt::format("'fmt ' chunk is {} bytes, needs at least 16", fmtChunk.size());
    const std::uint8_t* p = fmtChunk.data();
    std::uint16_t tag = readU16(p);
    format.channels = readU16(p + 2);
    format.sampleRate = readU32(p + 4);
    format.blockAlign = readU16(p + 12);
    format.bitsPerSample = readU16(p + 14);
    if (tag == kFormatExtensible) {
        // The sub-format GUID starts with the plain format tag.
        if (fmtChunk.size() < 40) return std::string("extensible 'fmt ' chunk is shorter than 40 bytes");
        tag = readU16(p + 24);
    }
    if (tag != kFormatPcm) return fmt::format("format tag {} is not supported (only PCM, tag 1)", tag);
    if (format.channels != 1 && format.channels != 2)
        return fmt::format("{} channels (only 1 or 2)", format.channels);
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return fmt::format("{} bits per sample (only 8 or 16)", format.bitsPerSample);
    if (format.sampleRate < kMinSampleRate || format.sampleRate > kMaxSampleRate)
        return fmt::format("sample rate {} Hz is outside {} to {} Hz", format.sampleRate, kMinSampleRate,
                           kMaxSampleRate);
    // 16-bit stereo gives 2 * 16 / 8 = 4. The checks above make this at least 1, so decodeWav can
    // divide by blockAlign.
    const unsigned expectedAlign = format.channels * format.bitsPerSample / 8u;
    if (format.blockAlign != expectedAlign)
        return fmt::format("block align {} does not match {} channels of {} bits (expected {})",
                           format.blockAlign, format.channels, format.bitsPerSample, expectedAlign);
    return std::nullopt;
}

std::vector<std::int16_t> convertSamples(std::span<const std::uint8_t> data, const Format& format) {
    std::vector<std::int16_t> samples;
    if (format.bitsPerSample == 8) {
        samples.resize(data.size());
        // 8-bit samples are unsigned around 128, so they are centred and then scaled: 0 becomes
        // -32768, 128 becomes 0 and 255 becomes 32512.
        for (std::size_t i = 0; i < data.size(); ++i)
            samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
    } else {
        samples.resize(data.size() / 2);
        // The cast keeps the bit pattern, so 0xFFFF reads as -1.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(readU16(data.data() + 2 * i));
    }
    return samples;
}

}  // namespace

ClipResult decodeWav(std::span<const std::uint8_t> bytes, std::string_view name) {
    auto fail = [&](const std::string& what) {
        return ClipResult{nullptr, fmt::format("{}: {}", name, what)};
    };
    // The length test comes first so that both comparisons stay inside the buffer. The RIFF size
    // in bytes 4 to 7 is not consulted; chunk bounds come from the real length.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file (no RIFF/WAVE header)");
    Chunks chunks;
    if (auto error = findChunks(bytes, chunks)) return fail(*error);
    Format format;
    if (auto error = parseFormat(chunks.fmt, format)) return fail(*error);
    // Rejects a partial last frame, such as 6 bytes of 4-byte frames. An empty data chunk passes
    // and yields no samples.
    if (chunks.data.size() % format.blockAlign != 0)
        return fail(fmt::format("'data' chunk of {} bytes is not a whole number of {}-byte frames",
                                chunks.data.size(), format.blockAlign));
    return {AudioClip::fromSamples(std::string(name), format.channels, static_cast<int>(format.sampleRate),
                                   convertSamples(chunks.data, format)),
            {}};
}

ClipResult loadWav(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readFileBytes(path, bytes, error)) return {nullptr, error};
    return decodeWav(bytes, path.string());
}

std::vector<std::uint8_t> encodeWav(const AudioClip& clip) {
    const auto samples = clip.samples();
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto channels = static_cast<std::uint32_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts everything after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // header, plus the samples. With 100 data bytes it holds 136.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, kFormatPcm);
    putU16(out, channels);
    putU32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    putU32(out, rate * channels * 2);
    putU16(out, channels * 2);
    putU16(out, 16);
    putTag(out, "data");
    // Two bytes per sample keep this size even, so no pad byte follows.
    putU32(out, dataBytes);
    for (std::int16_t s : samples)
        putU16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool writeWav(const std::filesystem::path& path, const AudioClip& clip, std::string& error) {
    const std::vector<std::uint8_t> bytes = encodeWav(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = fmt::format("{}: cannot create ({})", path.string(), std::strerror(errno));
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes buffered bytes out now, so a late write error is reported here instead of
    // being lost in the destructor. An earlier failed write also leaves the stream in a failed
    // state and is caught.
    if (!out.flush()) {
        error = fmt::format("{}: write failed", path.string());
        return false;
    }
    return true;
}

}  // namespace engine::audio
