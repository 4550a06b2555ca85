/*
 * Exercises an audio device that makes no sound but keeps voices, playheads and a journal of
 * plays, with time moving only when update() is called. Each test plays a shared half-second clip,
 * steps the clock and then asks whether the voice is still alive. The expected end times follow
 * from clip length, pitch, delay, looping and pause. Further tests cover reused voice slots, a
 * full device and a destroyed buffer.
 */
#include "engine/audio/NullAudioDevice.h"

#include <gtest/gtest.h>

#include "TestClips.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

class NullAudioDeviceTest : public ::testing::Test {
protected:
    // Four voices at most, which the full-device test relies on. The order of these members
    // matters: buffer is created from both device and clip, so it has to come last.
    NullAudioDevice device{4};
    std::shared_ptr<const AudioClip> clip = testing::sine(0.5, 1000);  // 0.5 s
    BufferHandle buffer = device.createBuffer(clip);

    // Advances in 10 ms steps, like frames.
    void run(double seconds) {
        // Rounding keeps the step count exact where the product falls just short of a whole
        // number: 0.29 * 100 is slightly below 29 and would be cut to 28.
        for (int i = 0; i < int(std::lround(seconds * 100)); ++i)
            device.update(0.01f);
    }
};

TEST_F(NullAudioDeviceTest, RecordsEachPlayWithItsSettingsAndTime) {
    run(0.25);
    VoiceParams params;
    params.volume = 0.3f;
    params.pitch = 1.5f;
    params.loop = true;
    const VoiceHandle voice = device.play(buffer, params);
    ASSERT_EQ(device.records().size(), 1u);
    const PlayRecord& r = device.records()[0];
    EXPECT_EQ(r.clip, clip);
    EXPECT_FLOAT_EQ(r.params.volume, 0.3f);
    EXPECT_FLOAT_EQ(r.params.pitch, 1.5f);
    EXPECT_TRUE(r.params.loop);
    EXPECT_NEAR(r.time, 0.25, 1e-6);
    EXPECT_EQ(r.voice, voice);

    device.setVolume(voice, 0.8f);
    EXPECT_FLOAT_EQ(device.voice(voice)->params.volume, 0.8f);
}

// Headless runs play for hours: the device keeps only the latest plays and a count of all.
TEST_F(NullAudioDeviceTest, KeepsTheLatestPlaysAndCountsThemAll) {
    constexpr int kPlays = 10000;
    for (int i = 0; i < kPlays; ++i) {
        VoiceParams params;
        params.volume = float(i % 100) / 100.0f;
        // Stopping at once frees the voice, so thousands of plays fit on a device with four.
        device.stop(device.play(buffer, params));
        device.update(0.001f);
    }
    const PlayJournal& journal = device.records();
    ASSERT_EQ(journal.size(), PlayJournal::kDefaultCapacity);
    EXPECT_EQ(journal.total(), std::uint64_t(kPlays));
    // Play i happens at i ms with volume (i % 100) / 100, so both values identify which play an
    // entry holds. The oldest entry kept must be the total minus the capacity.
    const int oldestKept = kPlays - int(PlayJournal::kDefaultCapacity);
    EXPECT_NEAR(journal[0].time, oldestKept * 0.001, 1e-6);
    EXPECT_FLOAT_EQ(journal[0].params.volume, float(oldestKept % 100) / 100.0f);
    EXPECT_NEAR(journal.back().time, (kPlays - 1) * 0.001, 1e-6);
    for (std::size_t i = 1; i < journal.size(); ++i)
        EXPECT_LT(journal[i - 1].time, journal[i].time) << i;

    // journal is a reference, so the clearing shows through it. The running total goes back to 0
    // as well.
    device.clearRecords();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(journal.total(), 0u);
    device.play(buffer, {});
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal.back().clip, clip);
}

TEST_F(NullAudioDeviceTest, NonLoopingVoiceEndsAfterLengthOverPitch) {
    struct Case {
        float pitch;
        float delay;
        double endsAfter;
    };
    // The end is delay plus length over pitch: 0.5 / 2 = 0.25, 0.5 / 0.5 = 1.0 and 0.3 + 0.5 =
    // 0.8. Each case looks 20 ms before and 20 ms after that moment, two steps either way.
    for (const Case c :
         {Case{1.0f, 0.0f, 0.5}, Case{2.0f, 0.0f, 0.25}, Case{0.5f, 0.0f, 1.0}, Case{1.0f, 0.3f, 0.8}}) {
        VoiceParams params;
        params.pitch = c.pitch;
        params.delaySeconds = c.delay;
        const VoiceHandle voice = device.play(buffer, params);
        run(c.endsAfter - 0.02);
        EXPECT_TRUE(device.isPlaying(voice)) << "pitch " << c.pitch << " delay " << c.delay;
        run(0.04);
        EXPECT_FALSE(device.isPlaying(voice)) << "pitch " << c.pitch << " delay " << c.delay;
        EXPECT_EQ(device.activeVoiceCount(), 0);
    }
}

TEST_F(NullAudioDeviceTest, LoopsNeverEndAndStopEndsAnything) {
    VoiceParams loop;
    loop.loop = true;
    const VoiceHandle looping = device.play(buffer, loop);
    // Six clip lengths; the playhead must wrap and stay below 0.5.
    run(3.0);
    EXPECT_TRUE(device.isPlaying(looping));
    EXPECT_LT(device.voice(looping)->playhead, clip->lengthSeconds());
    device.stop(looping);
    EXPECT_FALSE(device.isPlaying(looping));
}

TEST_F(NullAudioDeviceTest, ListenerPauseFreezesVoicesExceptThoseThatIgnoreIt) {
    VoiceParams ui;
    ui.ignoreListenerPause = true;
    const VoiceHandle world = device.play(buffer, {});
    const VoiceHandle click = device.play(buffer, ui);
    device.setPaused(true);
    // The click plays out its 0.5 s during the pause while the other voice stands still. That one
    // then needs its full length after resuming, which 0.52 s just covers.
    run(1.0);
    EXPECT_TRUE(device.isPlaying(world));
    EXPECT_FALSE(device.isPlaying(click));
    device.setPaused(false);
    run(0.52);
    EXPECT_FALSE(device.isPlaying(world));
}

TEST_F(NullAudioDeviceTest, StaleHandlesStayDeadWhenTheSlotIsReused) {
    const VoiceHandle first = device.play(buffer, {});
    device.stop(first);
    const VoiceHandle second = device.play(buffer, {});
    EXPECT_EQ(first.index, second.index);
    EXPECT_FALSE(device.isPlaying(first));
    // The old handle has the same index as the new voice, so this must be ignored; otherwise the
    // second voice would fall silent.
    device.setVolume(first, 0.0f);
    EXPECT_FLOAT_EQ(device.voice(second)->params.volume, 1.0f);
    device.stop(first);
    EXPECT_TRUE(device.isPlaying(second));
}

TEST_F(NullAudioDeviceTest, FullDeviceRefusesWithOneWarningAndDestroyedBufferStopsItsVoices) {
    log::Capture capture;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(device.play(buffer, {}));
    EXPECT_FALSE(device.play(buffer, {}));
    EXPECT_FALSE(device.play(buffer, {}));
    EXPECT_EQ(capture.countAtLeast(log::Level::Warn), 1);
    // Refused plays are journaled too: four that started plus two that did not.
    EXPECT_EQ(device.records().size(), 6u);

    device.destroyBuffer(buffer);
    EXPECT_EQ(device.activeVoiceCount(), 0);
    EXPECT_FALSE(device.play(buffer, {}));
    EXPECT_EQ(device.clipOf(buffer), nullptr);
}

}  // namespace
}  // namespace engine::audio
