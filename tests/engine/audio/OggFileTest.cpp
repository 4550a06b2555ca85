/*
 * Decodes a stereo Ogg fixture and checks its shape, channel order and pitch, then feeds a short
 * broken stream to the decoder and checks the error text.
 */
#include "engine/audio/OggFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace engine::audio {
namespace {

// 0.25 s at 22050 Hz, stereo: a 440 Hz tone at amplitude 12000 on the left, silence on the right.
constexpr const char* kFixture = "tests/engine/audio/data/stereo_left_tone.ogg";

TEST(OggFile, DecodesStereoWithChannelsInOrder) {
    const ClipResult r = loadAudioClip(kFixture);
    ASSERT_TRUE(r) << r.error;
    const AudioClip& clip = *r.clip;
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.sampleRate(), 22050);
    EXPECT_NEAR(clip.lengthSeconds(), 0.25, 0.01);

    int leftPeak = 0;
    int rightPeak = 0;
    int crossings = 0;
    const auto s = clip.samples();
    for (std::size_t f = 1; f < clip.frameCount(); ++f) {
        leftPeak = std::max(leftPeak, std::abs(int(s[2 * f])));
        rightPeak = std::max(rightPeak, std::abs(int(s[2 * f + 1])));
        // Counts sign changes between neighbouring left samples, which is why the loop starts at
        // frame 1. A 440 Hz tone over 0.25 s gives about 220 of them, and 220 / 2 / 0.25 is 440.
        if ((s[2 * f - 2] < 0) != (s[2 * f] < 0)) ++crossings;
    }
    EXPECT_NEAR(leftPeak, 12000, 1500);
    EXPECT_LT(rightPeak, 400);
    // Two zero crossings per period.
    EXPECT_NEAR(crossings / 2.0 / clip.lengthSeconds(), 440.0, 12.0);
}

TEST(OggFile, GarbageIsRejectedWithTheName) {
    // The bytes open with Ogg's page marker, so matching the marker alone is not enough to accept
    // them.
    const std::vector<std::uint8_t> bytes = {'O', 'g', 'g', 'S', 0, 2, 9, 9, 9, 9, 9, 9, 9, 9};
    const ClipResult r = decodeOgg(bytes, "sfx/broken.ogg");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "sfx/broken.ogg: not a decodable Ogg Vorbis stream");
}

}  // namespace
}  // namespace engine::audio
