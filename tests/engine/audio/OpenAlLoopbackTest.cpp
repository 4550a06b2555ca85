/*
 * Plays generated sine clips on the OpenAL device and measures what comes out. The fixture opens a
 * loopback device, which mixes into a buffer when render is called, so loudness and panning can be
 * checked without sound hardware. Levels are RMS values, often compared with an earlier render of
 * the same tone. Start delays and the removal of finished voices depend on update instead, so a
 * test that needs both has to call both. The last test uses the silent device, where update alone
 * moves voices forward.
 */
#include "engine/audio/OpenAlAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestClips.h"

namespace engine::audio {
namespace {

constexpr int kRate = 44100;

struct Levels {
    double left = 0.0;
    double right = 0.0;
    double louder() const { return std::max(left, right); }
};

class OpenAlLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = OpenAlAudioDevice::openLoopback(kRate);
        // A fatal assertion in SetUp keeps the test body from running, so tests may use device and
        // tone without checking them.
        ASSERT_NE(device, nullptr) << "OpenAL Soft's loopback device is missing";
        tone = device->createBuffer(testing::sine(1.0));
        ASSERT_TRUE(tone);
    }

    // Renders `seconds` and returns the RMS of each channel over the block, skipping the first
    // 2048 frames while OpenAL Soft ramps to changed gains (it fades over one mixing update).
    Levels render(double seconds) {
        // To get usable levels the block must exceed 2048 frames, about 0.047 s at 44100 Hz; a
        // shorter one leaves counted at 0 and the division gives NaN. 0.05 s is 2205 frames, of
        // which 157 are measured.
        const auto frames = static_cast<std::size_t>(seconds * kRate);
        block.assign(frames * 2, 0.0f);
        device->render(block);
        Levels levels;
        std::size_t counted = 0;
        for (std::size_t f = 2048; f < frames; ++f, ++counted) {
            levels.left += double(block[2 * f]) * block[2 * f];
            levels.right += double(block[2 * f + 1]) * block[2 * f + 1];
        }
        levels.left = std::sqrt(levels.left / double(counted));
        levels.right = std::sqrt(levels.right / double(counted));
        return levels;
    }

    VoiceParams at(glm::vec3 position, float minDistance = 1.0f, float maxDistance = 100.0f,
                   Rolloff rolloff = Rolloff::Logarithmic) {
        VoiceParams p;
        p.spatial = true;
        p.position = position;
        p.minDistance = minDistance;
        p.maxDistance = maxDistance;
        p.rolloff = rolloff;
        // Looped, so a level does not drop because the one-second tone ran out between renders.
        p.loop = true;
        return p;
    }

    std::unique_ptr<OpenAlAudioDevice> device;
    BufferHandle tone;
    std::vector<float> block;
};

constexpr double kSilence = 1e-5;

TEST_F(OpenAlLoopbackTest, PlayedClipSoundsAndStoppedOneIsSilent) {
    EXPECT_LT(render(0.05).louder(), kSilence);
    const VoiceHandle voice = device->play(tone, {});
    const Levels playing = render(0.1);
    // A centred 2D sine of amplitude 0.5 has an RMS of about 0.35 split over both ears.
    EXPECT_GT(playing.left, 0.1);
    EXPECT_NEAR(playing.left, playing.right, 1e-3);
    device->stop(voice);
    EXPECT_LT(render(0.05).louder(), kSilence);
    EXPECT_FALSE(device->isPlaying(voice));
}

TEST_F(OpenAlLoopbackTest, PausedListenerIsSilentUntilResumed) {
    const VoiceHandle voice = device->play(tone, {});
    const double before = render(0.1).louder();
    device->setPaused(true);
    EXPECT_LT(render(0.1).louder(), kSilence);
    // Pausing silences the output without ending the voice, so its handle still counts as playing.
    EXPECT_TRUE(device->isPlaying(voice));
    device->setPaused(false);
    EXPECT_NEAR(render(0.1).louder(), before, before * 0.05);
}

TEST_F(OpenAlLoopbackTest, ListenerVolumeScalesEverything) {
    device->play(tone, {});
    const double full = render(0.1).louder();
    device->setListenerVolume(0.5f);
    EXPECT_NEAR(render(0.1).louder(), full * 0.5, full * 0.03);
    device->setListenerVolume(0.0f);
    EXPECT_LT(render(0.1).louder(), kSilence);
}

TEST_F(OpenAlLoopbackTest, SpatialVoicesPanTowardsTheirSide) {
    ListenerPose pose;  // at the origin looking down -z: +x is to the right
    device->setListenerPose(pose);
    const VoiceHandle right = device->play(tone, at({3.0f, 0.0f, 0.0f}));
    const Levels r = render(0.1);
    EXPECT_GT(r.right, 2.0 * r.left);
    device->setPosition(right, {-3.0f, 0.0f, 0.0f});
    const Levels l = render(0.1);
    EXPECT_GT(l.left, 2.0 * l.right);

    // Turning the listener around swaps the ears again.
    pose.forward = {0.0f, 0.0f, 1.0f};
    device->setListenerPose(pose);
    const Levels turned = render(0.1);
    EXPECT_GT(turned.right, 2.0 * turned.left);
}

TEST_F(OpenAlLoopbackTest, RolloffFollowsMinAndMaxDistance) {
    const auto level = [&](float distance, Rolloff rolloff) {
        // The voice lies along -z with no sideways offset, so distance alone changes the level.
        const VoiceHandle v = device->play(tone, at({0.0f, 0.0f, -distance}, 2.0f, 20.0f, rolloff));
        const double result = render(0.1).louder();
        device->stop(v);
        // Mixes 882 frames after the stop so the next voice is not measured over the tail of this
        // one. That is too short for render's RMS, so its result is dropped.
        render(0.02);
        return result;
    };
    const double near = level(1.0f, Rolloff::Logarithmic);  // inside min distance: full level
    // With min 2 and max 20 the logarithmic gain is 2 / d, with d held between 2 and 20: 8 gives
    // 0.25, and 80 counts as 20 and gives 0.1. The linear gain is (20 - d) / 18, so 11 gives 0.5.
    EXPECT_NEAR(level(2.0f, Rolloff::Logarithmic), near, near * 0.03);
    EXPECT_NEAR(level(8.0f, Rolloff::Logarithmic), near * 0.25, near * 0.02);  // min / d
    EXPECT_NEAR(level(80.0f, Rolloff::Logarithmic), near * 0.1, near * 0.02);  // clamped at max
    EXPECT_NEAR(level(11.0f, Rolloff::Linear), near * 0.5, near * 0.03);       // halfway from 2 to 20
    EXPECT_LT(level(25.0f, Rolloff::Linear), kSilence);
}

TEST_F(OpenAlLoopbackTest, DelayedVoiceWaitsForUpdateAndFinishedVoicesAreReaped) {
    VoiceParams delayed;
    delayed.delaySeconds = 0.1f;
    const VoiceHandle voice = device->play(tone, delayed);
    EXPECT_TRUE(device->isPlaying(voice));
    EXPECT_LT(render(0.05).louder(), kSilence);
    // The delay runs in update time, not rendered time: 0.05 leaves the voice waiting, and 0.05 +
    // 0.06 = 0.11 passes 0.1.
    device->update(0.05f);
    EXPECT_LT(render(0.05).louder(), kSilence);
    device->update(0.06f);
    EXPECT_GT(render(0.05).louder(), 0.1);

    const BufferHandle blip = device->createBuffer(testing::sine(0.05));
    const VoiceHandle shortVoice = device->play(blip, {});
    EXPECT_EQ(device->activeVoiceCount(), 2);
    // Renders past the end of the 0.05 s blip; the update that follows drops it from the count.
    // The one-second tone has sounded for only about 0.15 s by then and stays.
    render(0.1);
    device->update(0.1f);
    EXPECT_FALSE(device->isPlaying(shortVoice));
    EXPECT_EQ(device->activeVoiceCount(), 1);
}

TEST(OpenAlSilentDevice, VoicesAdvanceInUpdateTime) {
    auto device = OpenAlAudioDevice::openSilent();
    ASSERT_NE(device, nullptr);
    const BufferHandle clip = device->createBuffer(testing::sine(0.2, 22050));
    const VoiceHandle voice = device->play(clip, {});
    // Nine steps reach 0.18 s of the 0.2 s clip; three more reach 0.24 s.
    for (int i = 0; i < 9; ++i)
        device->update(0.02f);
    EXPECT_TRUE(device->isPlaying(voice));
    for (int i = 0; i < 3; ++i)
        device->update(0.02f);
    EXPECT_FALSE(device->isPlaying(voice));
    EXPECT_EQ(device->activeVoiceCount(), 0);
}

}  // namespace
}  // namespace engine::audio
