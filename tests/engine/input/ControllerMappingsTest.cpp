// Controller mapping databases in SDL's community format: the lines for this platform are
// taken, other platforms' skipped, a broken line reported with its place, and a later file's
// mapping for the same controller replaces the earlier one.

#include "engine/input/ControllerMappings.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine::input {
namespace {

class ControllerMappingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ironstride_mappings_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        SDL_Quit();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path write(const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    static std::string nameOf(const char* guid) {
        char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
        std::string text = mapping ? mapping : "";
        SDL_free(mapping);
        return text.substr(text.find(',') + 1, text.find(',', text.find(',') + 1) - text.find(',') - 1);
    }

    std::filesystem::path dir;
};

constexpr const char* kPadA = "03000000aa0a0000bb0b000001000000";
constexpr const char* kPadB = "03000000cc0c0000dd0d000001000000";

TEST_F(ControllerMappingsTest, TakesThisPlatformsLinesAndReportsBrokenOnesWithTheirLine) {
    const std::string platform = SDL_GetPlatform();
    const std::string other = platform == "Windows" ? "Linux" : "Windows";
    const auto file =
        write("db.txt", std::string("# a comment\n\n") + kPadA +
                            ",Test Pad A,a:b0,b:b1,leftx:a0,lefty:a1,platform:" + platform + ",\n" + kPadB +
                            ",Test Pad B,a:b0,b:b1,platform:" + other + ",\n" + "not a mapping at all\n" +
                            kPadB + ",Test Pad B anywhere,a:b0,b:b1,\n");
    log::Capture capture;
    const MappingLoad r = loadControllerMappings(file);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.loaded, 2);  // pad A for this platform, pad B's line that names no platform
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.refused, 1);
    EXPECT_EQ(capture.countContaining(log::Level::Warn, file.string() + ":5: not a controller mapping"), 1);
    EXPECT_EQ(nameOf(kPadA), "Test Pad A");
    EXPECT_EQ(nameOf(kPadB), "Test Pad B anywhere");

    // The player's file is read after the game's: its mapping for the same pad wins.
    const MappingLoad mine =
        loadControllerMappings(write("mine.txt", std::string(kPadA) + ",My Pad,a:b1,b:b0,\n"));
    EXPECT_EQ(mine.loaded, 1);
    EXPECT_EQ(nameOf(kPadA), "My Pad");
}

TEST_F(ControllerMappingsTest, AMissingOrOversizedFileIsAnErrorNamingIt) {
    const MappingLoad missing = loadControllerMappings(dir / "none.txt");
    EXPECT_NE(missing.error.find("none.txt: cannot be read"), std::string::npos) << missing.error;
    const auto big = dir / "big.txt";
    std::filesystem::resize_file(write("big.txt", ""), kMaxMappingFileBytes + 1);
    const MappingLoad oversized = loadControllerMappings(big);
    EXPECT_NE(oversized.error.find("big.txt: larger than"), std::string::npos) << oversized.error;
    EXPECT_EQ(oversized.loaded, 0);
}

}  // namespace
}  // namespace engine::input
