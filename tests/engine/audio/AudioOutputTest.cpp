#include "engine/audio/AudioOutput.h"

#include <gtest/gtest.h>

#include "TestClips.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

// Whatever this machine has (a sound card, ALSOFT_DRIVERS=null, or nothing), the game gets a
// working device, and a warning exactly when it did not get the default output.
TEST(AudioOutput, AlwaysGivesAWorkingDeviceAndWarnsOnlyOnFallback) {
    log::Capture capture;
    AudioOutput output = openAudioOutput();
    ASSERT_NE(output.device, nullptr);
    EXPECT_EQ(capture.countAtLeast(log::Level::Warn), output.kind == AudioOutputKind::Speakers ? 0 : 1);

    const BufferHandle clip = output.device->createBuffer(testing::sine(0.05, 22050));
    const VoiceHandle voice = output.device->play(clip, {});
    EXPECT_TRUE(output.device->isPlaying(voice));
    output.device->stop(voice);
    EXPECT_FALSE(output.device->isPlaying(voice));
}

}  // namespace
}  // namespace engine::audio
