#include "engine/audio/AudioOutput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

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

// In a fresh process told to use the sound card driver (which fails on a machine without one),
// opening the output writes at most the one warning line to stderr. Exit 0 means clean; else the
// child prints what it saw.
[[noreturn]] void openWithTheCardDriverAndReportStderr() {
    setenv("ALSOFT_DRIVERS", "alsa", 1);
    unsetenv("ALSOFT_LOGLEVEL");
    std::fflush(stderr);
    std::FILE* sink = std::tmpfile();
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(sink), STDERR_FILENO);
    const AudioOutput output = openAudioOutput();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    std::rewind(sink);
    std::string said;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, sink)) > 0;)
        said.append(buffer, n);
    const long lines = std::count(said.begin(), said.end(), '\n');
    const bool clean = output.kind == AudioOutputKind::Speakers
                           ? said.empty()
                           : lines == 1 && said.find("audio: ") != std::string::npos;
    if (!clean) std::fprintf(stderr, "stderr while opening:\n%s", said.c_str());
    std::_Exit(clean ? 0 : 1);
}

TEST(AudioOutputDeathTest, NoSoundDeviceGivesOneLineNotTheDriversErrors) {
    // "threadsafe" runs the child as a new process, so OpenAL picks its drivers afresh there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openWithTheCardDriverAndReportStderr(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine::audio
