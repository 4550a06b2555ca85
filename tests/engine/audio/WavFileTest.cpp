/*
 * Builds WAV images in memory and checks how the decoder reads or rejects them. WavFields
 * describes a valid file by default, and its build method writes the chunks byte by byte; a test
 * changes a few fields and passes the result to decodeWav. A result tests true when it holds a
 * clip, and otherwise its error starts with the name given to the decoder, followed by the reason.
 * Further tests go through the encoder and through real paths, and the last one checks the limits
 * AudioClip sets itself.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

// WAV numbers are little-endian, so the low byte goes first: 0x7FFF becomes FF 7F.
void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// The low half goes first for the same byte order: 22050 is 0x5622 and becomes 22 56 00 00.
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// The declared size is separate from the body so that a test can make the header disagree with it.
// No pad byte follows an odd-sized body, and id must hold at least four characters.
void putChunk(Bytes& b, const char* id, const Bytes& body, std::uint32_t declaredSize) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(id[i]));
    put32(b, declaredSize);
    for (std::uint8_t byte : body)
        b.push_back(byte);
}

// A WAV image built field by field, so each test breaks exactly one thing.
struct WavFields {
    unsigned formatTag = 1;
    unsigned channels = 1;
    std::uint32_t rate = 22050;
    unsigned bits = 16;
    int blockAlign = -1;  // -1: consistent with channels and bits
    Bytes data = {0x01, 0x00, 0xFF, 0x7F};
    int dataDeclared = -1;  // -1: the real size
    bool withFmt = true;
    bool withData = true;
    Bytes fmtExtra;
    Bytes before;  // raw bytes inserted before the fmt chunk (e.g. an unknown chunk)

    Bytes build() const {
        Bytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        for (std::uint8_t byte : before)
            out.push_back(byte);
        if (withFmt) {
            Bytes fmt;
            put16(fmt, formatTag);
            put16(fmt, channels);
            put32(fmt, rate);
            // The consistent value is channels * bits / 8, so 16-bit mono gives 2. An override
            // also changes the byte rate written below, which is derived from it.
            const unsigned align = blockAlign >= 0 ? unsigned(blockAlign) : channels * bits / 8;
            put32(fmt, rate * align);
            put16(fmt, align);
            put16(fmt, bits);
            for (std::uint8_t byte : fmtExtra)
                fmt.push_back(byte);
            putChunk(out, "fmt ", fmt, static_cast<std::uint32_t>(fmt.size()));
        }
        if (withData)
            putChunk(out, "data", data,
                     dataDeclared >= 0 ? std::uint32_t(dataDeclared) : std::uint32_t(data.size()));
        // The RIFF size leaves out the first 8 bytes and can be filled in only once the chunks are
        // in place. The default image is 12 + 24 + 12 = 48 bytes and stores 40. The copy uses the
        // host's byte order, which has to be little-endian for a correct image.
        const auto riffSize = static_cast<std::uint32_t>(out.size() - 8);
        std::memcpy(out.data() + 4, &riffSize, 4);
        return out;
    }
};

TEST(WavFile, DecodesSixteenBitMonoLittleEndian) {
    const ClipResult r = decodeWav(WavFields{}.build(), "tone.wav");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->channels(), 1);
    EXPECT_EQ(r.clip->sampleRate(), 22050);
    ASSERT_EQ(r.clip->frameCount(), 2u);
    EXPECT_EQ(r.clip->samples()[0], 1);
    EXPECT_EQ(r.clip->samples()[1], 32767);
    EXPECT_EQ(r.clip->name(), "tone.wav");
}

TEST(WavFile, WidensUnsignedEightBitSamples) {
    WavFields fields;
    fields.bits = 8;
    // Eight-bit WAV samples are unsigned with 128 as zero, so a value v becomes (v - 128) * 256:
    // 255 gives 127 * 256 = 32512 and 64 gives -16384.
    fields.data = {0, 128, 255, 64};
    const ClipResult r = decodeWav(fields.build(), "u8.wav");
    ASSERT_TRUE(r) << r.error;
    const std::vector<std::int16_t> samples(r.clip->samples().begin(), r.clip->samples().end());
    EXPECT_EQ(samples, (std::vector<std::int16_t>{-32768, 0, 32512, -16384}));
}

TEST(WavFile, SkipsUnknownChunksWithPaddingAndAcceptsExtensiblePcm) {
    WavFields fields;
    fields.channels = 2;
    // This tag marks the extensible format, where the real format is named by the sub-format. The
    // 24 extra bytes make the fmt chunk 40 bytes long.
    fields.formatTag = 0xFFFE;
    // cbSize 22, valid bits, channel mask, then the PCM sub-format GUID (starts with tag 1).
    fields.fmtExtra = {22, 0, 16,   0, 3,    0, 0, 0,    1, 0,    0,    0,
                       0,  0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    // An odd-sized LIST chunk and its pad byte before fmt.
    fields.before = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // If the pad byte after the 3-byte LIST body were not skipped, the next header would be read
    // one byte early and the fmt chunk would be missed.
    const ClipResult r = decodeWav(fields.build(), "ext.wav");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->channels(), 2);
    EXPECT_EQ(r.clip->frameCount(), 1u);
}

TEST(WavFile, EncodeThenDecodeKeepsEverySample) {
    std::vector<std::int16_t> samples;
    // Steps of 977 wrapped at 65536 spread the values over the 16-bit range: i = 0 gives -32768,
    // 67 gives 32691 and 68 wraps to -31868.
    for (int i = 0; i < 600; ++i)
        samples.push_back(static_cast<std::int16_t>((i * 977) % 65536 - 32768));
    const auto clip = AudioClip::fromSamples("memory", 2, 48000, samples);
    const ClipResult back = decodeWav(encodeWav(*clip), "again.wav");
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.clip->channels(), 2);
    EXPECT_EQ(back.clip->sampleRate(), 48000);
    EXPECT_TRUE(
        std::equal(samples.begin(), samples.end(), back.clip->samples().begin(), back.clip->samples().end()));
}

struct BadWav {
    const char* what;
    Bytes bytes;
    const char* expected;  // whole message after "bad.wav: "
};

// Starts from a valid file, so the change is the only difference. It takes a plain function
// pointer, so the lambdas passed in cannot capture.
Bytes withFields(void (*change)(WavFields&)) {
    WavFields fields;
    change(fields);
    return fields.build();
}

TEST(WavFile, MalformedFilesAreRejectedWithTheReason) {
    Bytes truncatedHeader = WavFields{}.build();
    // Three bytes follow a complete 48-byte image. A chunk header needs eight, so the file is
    // refused at byte 48 even though its fmt and data chunks are whole.
    truncatedHeader.insert(truncatedHeader.end(), {'j', 'u', 'n'});
    const std::vector<BadWav> cases = {
        {"too short", {'R', 'I', 'F', 'F'}, "not a WAV file (no RIFF/WAVE header)"},
        {"not WAVE",
         {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '},
         "not a WAV file (no RIFF/WAVE header)"},
        {"no fmt", withFields([](WavFields& s) { s.withFmt = false; }), "no 'fmt ' chunk"},
        {"no data", withFields([](WavFields& s) { s.withData = false; }), "no 'data' chunk"},
        {"float", withFields([](WavFields& s) { s.formatTag = 3; }),
         "format tag 3 is not supported (only PCM, tag 1)"},
        {"24-bit", withFields([](WavFields& s) {
             s.bits = 24;
             // One whole 3-byte frame, so the sample width is the only thing wrong.
             s.data = {0, 0, 0};
         }),
         "24 bits per sample (only 8 or 16)"},
        {"3 channels", withFields([](WavFields& s) {
             s.channels = 3;
             // Six bytes are one whole frame of three 16-bit channels, which leaves only the
             // channel count to object to.
             s.data = {0, 0, 0, 0, 0, 0};
         }),
         "3 channels (only 1 or 2)"},
        {"rate 0", withFields([](WavFields& s) { s.rate = 0; }),
         "sample rate 0 Hz is outside 1000 to 384000 Hz"},
        {"rate too low", withFields([](WavFields& s) { s.rate = 999; }),
         "sample rate 999 Hz is outside 1000 to 384000 Hz"},
        {"rate too high", withFields([](WavFields& s) { s.rate = 384001; }),
         "sample rate 384001 Hz is outside 1000 to 384000 Hz"},
        // Rates from 2^31 up used to turn negative in the clip and throw out of scene loading.
        {"rate 2^31", withFields([](WavFields& s) { s.rate = 0x80000000u; }),
         "sample rate 2147483648 Hz is outside 1000 to 384000 Hz"},
        {"rate 2^32-1", withFields([](WavFields& s) { s.rate = 0xFFFFFFFFu; }),
         "sample rate 4294967295 Hz is outside 1000 to 384000 Hz"},
        {"block align", withFields([](WavFields& s) { s.blockAlign = 4; }),
         "block align 4 does not match 1 channels of 16 bits (expected 2)"},
        {"data overruns", withFields([](WavFields& s) { s.dataDeclared = 100; }),
         "'data' chunk at byte 36 declares 100 bytes but only 4 follow"},
        {"half frame", withFields([](WavFields& s) {
             s.data = {1, 2, 3};
         }),
         "'data' chunk of 3 bytes is not a whole number of 2-byte frames"},
        {"junk after data", truncatedHeader, "truncated chunk header at byte 48"},
    };
    for (const BadWav& c : cases) {
        const ClipResult r = decodeWav(c.bytes, "bad.wav");
        EXPECT_FALSE(r) << c.what;
        // The whole message is compared, so rewording an error in the decoder means updating this
        // table.
        EXPECT_EQ(r.error, std::string("bad.wav: ") + c.expected) << c.what;
    }
}

TEST(WavFile, SampleRateLimitsAreInclusive) {
    // Both ends belong to the accepted range; the table above refuses 999 and 384001, the values
    // just outside it.
    for (const std::uint32_t rate : {kMinSampleRate, 22050u, kMaxSampleRate}) {
        WavFields fields;
        fields.rate = rate;
        const ClipResult r = decodeWav(fields.build(), "edge.wav");
        ASSERT_TRUE(r) << rate << ": " << r.error;
        EXPECT_EQ(r.clip->sampleRate(), static_cast<int>(rate));
    }
}

TEST(WavFile, FileErrorsNameThePath) {
    const ClipResult missing = loadWav("no/such/dir/clip.wav");
    EXPECT_FALSE(missing);
    // rfind with position 0 tests only the start of the message, so the text after "cannot open"
    // is left free.
    EXPECT_EQ(missing.error.rfind("no/such/dir/clip.wav: cannot open", 0), 0u) << missing.error;

    const ClipResult unknown = loadAudioClip("music/theme.mp3");
    EXPECT_EQ(unknown.error, "music/theme.mp3: unknown sound file type \".mp3\" (expected .wav)");
    const ClipResult ogg = loadAudioClip("music/theme.OGG");
    EXPECT_EQ(ogg.error, "music/theme.OGG: Ogg Vorbis sounds are not supported; convert it to .wav");
}

TEST(WavFile, WriteThenLoadThroughTheExtensionDispatch) {
    // The process id keeps parallel runs from sharing a file, and the upper-case extension shows
    // that loadAudioClip ignores case when it picks the decoder.
    const auto path =
        std::filesystem::temp_directory_path() / ("ironstride_wav_" + std::to_string(::getpid()) + ".WAV");
    const auto clip = AudioClip::fromSamples("x", 1, 11025, {0, 1000, -1000, 32767, -32768});
    std::string error;
    ASSERT_TRUE(writeWav(path, *clip, error)) << error;
    const ClipResult r = loadAudioClip(path);
    // Removed before the result is checked, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.clip->name(), path.string());
    EXPECT_TRUE(std::equal(clip->samples().begin(), clip->samples().end(), r.clip->samples().begin(),
                           r.clip->samples().end()));
}

TEST(AudioClip, FromSamplesRejectsImpossibleShapes) {
    // Impossible shapes throw here, whereas decodeWav returns an error. The third has 3 samples,
    // which do not divide into stereo frames.
    EXPECT_THROW(AudioClip::fromSamples("a", 3, 22050, {0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(AudioClip::fromSamples("b", 1, 0, {0}), std::invalid_argument);
    EXPECT_THROW(AudioClip::fromSamples("c", 2, 22050, {0, 0, 0}), std::invalid_argument);
    // Eight samples in two channels are 4 frames, and at 4 Hz they last 1 s. A rate this low
    // passes here, although decodeWav takes nothing below 1000 Hz.
    const auto ok = AudioClip::fromSamples("d", 2, 4, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_DOUBLE_EQ(ok->lengthSeconds(), 1.0);
}

}  // namespace
}  // namespace engine::audio
