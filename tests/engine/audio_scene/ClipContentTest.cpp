// Sound fields in content: a sound file that cannot be used costs that sound, never the scene.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/testing/Harness.h"

namespace engine::audio {
namespace {

namespace fs = std::filesystem;

// A 48-byte WAV whose header claims 2^31 samples a second; everything else is well formed.
std::string hugeRateWav() {
    // The four dots hold the place of the RIFF size, which is written over them at offset 4 once
    // the length is known: 48 - 8 = 40.
    std::string b = "RIFF....WAVEfmt ";
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xFF));
        b.push_back(static_cast<char>(v >> 8));
    };
    put32(16);
    put16(1);            // PCM
    put16(1);            // mono
    put32(0x80000000u);  // sample rate
    put32(0);            // byte rate (unused)
    put16(2);            // block align
    put16(16);           // bits
    b += "data";
    put32(4);
    // The explicit length is needed because the second byte is zero; built from the bare literal,
    // the string would end after one byte.
    b += std::string("\x01\x00\xFF\x7F", 4);
    const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

struct ClipContentTest : ::testing::Test {
    // The process id keeps parallel runs apart. TearDown deletes the folder, so the next test in
    // the same process starts with an empty one.
    fs::path root = fs::temp_directory_path() / ("ironstride-clip-content-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "audio");
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const fs::path& relative, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a scene is loaded. The target folder must already exist, which is why SetUp
        // creates both.
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }
};

TEST_F(ClipContentTest, UnusableSoundFilesAreLoggedAndTheSceneLoadsWithoutThem) {
    ASSERT_EQ(hugeRateWav().size(), 48u);
    write("audio/huge_rate.wav", hugeRateWav());
    write("audio/theme.ogg", "OggS");
    write("scenes/Noisy.json", R"({"nodes": [
        {"name": "Rate", "components": [{"type": "AudioSource", "clip": "audio/huge_rate.wav"}]},
        {"name": "Ogg", "components": [{"type": "AudioSource", "clip": "audio/theme.ogg"}]},
        {"name": "Missing", "components": [{"type": "AudioSource", "clip": "audio/absent.wav"}]}
    ]})");
    testing::Harness::Options options;
    options.contentRoot = root;
    registerAudioTypes();
    testing::Harness h(options);
    // Has to exist before the load whose errors it counts.
    log::Capture log;
    ASSERT_TRUE(h.load("Noisy"));
    for (const char* name : {"Rate", "Ogg", "Missing"}) {
        Node* node = h.runtime().activeScene()->find(name);
        ASSERT_NE(node, nullptr) << name;
        auto* source = node->getComponent<AudioSource>();
        ASSERT_NE(source, nullptr) << name;
        // The source stays on its node with an empty clip, so code that finds the component must
        // still check the clip.
        EXPECT_FALSE(source->clip) << name;
    }
    // The local variable log does not hide log::Level, since a name before :: is looked up only
    // among namespaces, types and templates. The path in the message points at the first node's
    // clip field.
    EXPECT_EQ(log.countContaining(log::Level::Error, "/nodes/0/components/0/clip: sound left out: "), 1);
    EXPECT_EQ(log.countContaining(log::Level::Error, "huge_rate.wav: sample rate 2147483648 Hz is outside"),
              1);
    EXPECT_EQ(log.countContaining(log::Level::Error, "theme.ogg: Ogg Vorbis sounds are not supported"), 1);
    EXPECT_EQ(log.countContaining(log::Level::Error, "absent.wav: cannot open"), 1);
}

TEST_F(ClipContentTest, AnUnsafeSoundPathIsAContentError) {
    write("scenes/Escape.json",
          R"({"nodes": [{"name": "S", "components": [{"type": "AudioSource", "clip": "../x.wav"}]}]})");
    testing::Harness::Options options;
    options.contentRoot = root;
    registerAudioTypes();
    testing::Harness h(options);
    log::Capture log;
    // Unlike an absent or undecodable file, a path that climbs out with ".." makes the whole scene
    // fail to load.
    EXPECT_FALSE(h.load("Escape"));
    EXPECT_EQ(log.countContaining(log::Level::Error, "invalid sound path \"../x.wav\""), 1);
}

}  // namespace
}  // namespace engine::audio
