/*
 * Tests the sound generator from two sides: its output must match the committed WAV files byte for
 * byte, and those files must have the qualities the game needs. catalogue() supplies the list of
 * sounds for both. The Sfxgen suite loads the files once into clips_, keyed by catalogue path, and
 * its tests measure level, length, loop joins and rhythm from the samples.
 */
#include "tools/sfxgen/Catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "engine/audio/WavFile.h"
#include "tools/sfxgen/Dsp.h"

namespace tools::sfxgen {
namespace {

// Without the environment variable the path is relative, so the tests then have to run from the
// directory that holds content.
std::filesystem::path contentAudio() {
    const char* content = std::getenv("IRONSTRIDE_CONTENT");
    return std::filesystem::path(content ? content : "content") / "audio";
}

// The committed sounds, loaded once; the regeneration test proves they are the generator's output.
class Sfxgen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const GeneratedSound& sound : catalogue()) {
            const auto r = engine::audio::loadWav(contentAudio() / sound.path);
            ASSERT_TRUE(r) << r.error << " (run sfxgen --out content/audio)";
            clips_[sound.path] = r.clip;
        }
    }

    // Static, because SetUpTestSuite() has no fixture object and googletest builds a new one for
    // each test.
    static inline std::map<std::string, std::shared_ptr<const engine::audio::AudioClip>> clips_;
};

std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    // A read error fails the test here, so two unreadable files cannot pass as equal.
    EXPECT_TRUE(engine::audio::readFileBytes(path, bytes, error)) << error;
    return bytes;
}

TEST(SfxgenOutput, RegeneratesTheCommittedFilesByteForByte) {
    // The process id keeps test runs at the same time out of each other's directory.
    const auto outDir =
        std::filesystem::temp_directory_path() / ("ironstride_sfxgen_" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(writeAll(outDir, error)) << error;
    for (const GeneratedSound& sound : catalogue()) {
        const auto committed = contentAudio() / sound.path;
        ASSERT_TRUE(std::filesystem::exists(committed))
            << committed << " is missing: run sfxgen --out content/audio";
        EXPECT_TRUE(readAll(outDir / sound.path) == readAll(committed))
            << sound.path
            << " differs from the generator's output: regenerate with sfxgen --out content/audio";
    }
    std::filesystem::remove_all(outDir);
}

TEST_F(Sfxgen, EverySoundIsMono22kHzAudibleAndUnclipped) {
    for (const auto& [path, clip] : clips_) {
        EXPECT_EQ(clip->channels(), 1) << path;
        EXPECT_EQ(clip->sampleRate(), kSampleRate) << path;
        int peak = 0;
        double energy = 0.0;
        for (std::int16_t s : clip->samples()) {
            // Widened to int before abs, so -32768 gives 32768 and counts as clipping. The squares
            // are summed as double because they would soon overflow an int.
            peak = std::max(peak, std::abs(int(s)));
            energy += double(s) * s;
        }
        // Frames equal samples for a mono sound. Dividing by 32767 puts the level on a scale from
        // 0 to 1.
        const double rms = std::sqrt(energy / double(clip->frameCount())) / 32767.0;
        EXPECT_LT(peak, 32767) << path << " clips";
        EXPECT_GT(peak, 32767 / 2) << path << " is too quiet";
        EXPECT_GT(rms, 0.05) << path;
    }
}

TEST_F(Sfxgen, LengthsSuitTheirUse) {
    const std::pair<const char*, std::pair<double, double>> ranges[] = {
        {"ui/click.wav", {0.02, 0.1}},        {"sfx/lock_beep.wav", {0.05, 0.3}},
        {"music/menu_loop.wav", {8.0, 16.0}}, {"music/gameplay_loop.wav", {8.0, 16.0}},
        {"sfx/gun_shot.wav", {0.2, 0.8}},     {"sfx/explosion.wav", {1.0, 3.0}},
    };
    for (const auto& [path, range] : ranges) {
        const double length = clips_.at(path)->lengthSeconds();
        EXPECT_GE(length, range.first) << path;
        EXPECT_LE(length, range.second) << path;
    }
}

// One-shots start and end at silence; loops join up: the jump from the last sample to the first
// is no bigger than the jumps the sound makes anyway.
TEST_F(Sfxgen, OneShotsStartAndEndSilentAndLoopsJoinSeamlessly) {
    for (const GeneratedSound& sound : catalogue()) {
        const auto s = clips_.at(sound.path)->samples();
        if (!sound.loop) {
            EXPECT_LT(std::abs(int(s.front())), 200) << sound.path;
            EXPECT_LT(std::abs(int(s.back())), 200) << sound.path;
            continue;
        }
        std::vector<int> steps;
        for (std::size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::abs(int(s[i]) - int(s[i - 1])));
        std::sort(steps.begin(), steps.end());
        // With 1000 steps this is index 990, the tenth largest step. Taking it instead of the
        // maximum keeps a few sharp attacks from excusing a click at the join.
        const int p99 = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(int(s.front()) - int(s.back())), p99) << sound.path;
        double sum = 0.0;
        for (std::int16_t v : s)
            sum += v;
        EXPECT_LT(std::fabs(sum / double(s.size())), 100.0) << sound.path << " has a DC offset";
    }
}

TEST_F(Sfxgen, TheTwoThemesAreDistinct) {
    // Menu: calm (steady level); gameplay: driving (level swings with the beat).
    const auto beatSwing = [](const engine::audio::AudioClip& clip, double bpm) {
        const auto s = clip.samples();
        // At 84 bpm a sixteenth lasts about 0.179 s, at 126 bpm about 0.119 s. The loop below
        // leaves out a last stretch shorter than a window.
        const auto window = static_cast<std::size_t>(kSampleRate * 60.0 / bpm / 4.0);  // sixteenths
        std::vector<double> levels;
        for (std::size_t start = 0; start + window <= s.size(); start += window) {
            double e = 0.0;
            for (std::size_t i = start; i < start + window; ++i)
                e += double(s[i]) * s[i];
            levels.push_back(std::sqrt(e / double(window)));
        }
        const auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
        // The result is the loudest window over the quietest; the floor of 1.0 keeps a silent
        // window from causing a division by zero.
        return *hi / std::max(*lo, 1.0);
    };
    EXPECT_LT(beatSwing(*clips_.at("music/menu_loop.wav"), 84.0), 3.0);
    EXPECT_GT(beatSwing(*clips_.at("music/gameplay_loop.wav"), 126.0), 4.0);
}

}  // namespace
}  // namespace tools::sfxgen
