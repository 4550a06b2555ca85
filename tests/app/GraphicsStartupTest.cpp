// The player's graphics tier holds from the game's first frame: the app's start-up applies the
// stored tier before any scene shows the settings dialogue.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/scene/RenderService.h"
#include "engine/store/Store.h"

namespace {

class GraphicsStartup : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ironstride_tier_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// Starts the game on a store holding `tier` (none when empty) and runs no frame; returns the
    /// renderer's quality preset and the tier stored afterwards.
    std::pair<int, std::string> startWith(const std::string& tier) {
        const std::filesystem::path data = dir / tier;
        std::filesystem::create_directories(data);
        if (!tier.empty()) {
            auto store = engine::Store::open(data / "player.db");
            EXPECT_TRUE(store && store->setString("QualityLevel", tier));
        }
        app::Options options;
        options.headless = true;
        options.frames = 0;
        options.dataDir = data;
        app::Game game(options);
        EXPECT_EQ(game.run(), 0);
        auto* render = game.runtime().service<engine::render::RenderService>();
        const int preset = render ? render->device().qualityIndex() : -1;
        return {preset,
                engine::Store::current() ? engine::Store::current()->getString("QualityLevel", "") : ""};
    }

    std::filesystem::path dir;
};

TEST_F(GraphicsStartup, TheStoredTierIsAppliedBeforeTheFirstFrame) {
    EXPECT_EQ(startWith("Low"), std::make_pair(1, std::string("Low")));
    EXPECT_EQ(startWith("Medium"), std::make_pair(3, std::string("Medium")));
    EXPECT_EQ(startWith(""), std::make_pair(4, std::string("High")));
}

}  // namespace
