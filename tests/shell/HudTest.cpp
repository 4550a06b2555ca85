// The gameplay HUD's palette, counters, countdown colour and objective banner.

#include <array>
#include <cmath>

#include <algorithm>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hud/HUDTargetBoxes.h"
#include "hud/HudPalette.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_ControlSettings.h"
#include "tests/shell/ShellFixture.h"

namespace {

using namespace Halden::Skirmish::Radar;
using Hud = ShellFixture;

// Blends a colour with straight alpha over an opaque one: white at alpha 0.25 over black gives
// 0.25 in each channel.
glm::vec3 over(const glm::vec4& top, const glm::vec3& below) {
    return glm::vec3(top) * top.a + below * (1.0f - top.a);
}

// The ratio is (L1 + 0.05) / (L2 + 0.05) on relative luminance, lighter colour first. White on
// black gives 1.05 / 0.05 = 21, red on black 0.2626 / 0.05 = 5.25, and equal colours give the
// minimum of 1. The 0x77 grey reaches 4.48 on white, just short of the 4.5 that the HUD tests
// demand.
TEST(HudContrast, RatiosMatchKnownPairs) {
    EXPECT_NEAR(contrastRatio({1, 1, 1}, {0, 0, 0}), 21.0f, 1e-3f);
    EXPECT_NEAR(contrastRatio({0, 0, 0}, {1, 1, 1}), 21.0f, 1e-3f);  // order does not matter
    EXPECT_NEAR(contrastRatio(glm::vec3(0x77 / 255.0f), {1, 1, 1}), 4.48f, 0.01f);
    EXPECT_NEAR(contrastRatio({1, 0, 0}, {0, 0, 0}), 5.25f, 0.01f);
    EXPECT_FLOAT_EQ(contrastRatio({0.3f, 0.6f, 0.2f}, {0.3f, 0.6f, 0.2f}), 1.0f);
}

TEST(HudPalettes, EveryColourReadsOnTheBackplateOverAnyBackground) {
    // White sky, black shadow, and the tan facade the old counters were unreadable on.
    const std::array<glm::vec3, 4> backgrounds{glm::vec3(1.0f), glm::vec3(0.0f),
                                               glm::vec3(0.79f, 0.72f, 0.6f), glm::vec3(0.5f)};
    for (bool colourBlind : {false, true}) {
        const HudPalette& palette = HudPalette::Of(colourBlind);
        // The cast relies on the roles being numbered from 0 without gaps up to kHudRoleCount. A
        // role added inside that range is checked here without further changes.
        for (int role = 0; role < kHudRoleCount; ++role) {
            for (const glm::vec3& background : backgrounds) {
                // Text is drawn on the plate and not on the bare background, so the contrast is
                // taken against the blended colour, which still varies with what lies behind the
                // plate.
                const glm::vec3 plate = over(kHudBackplate, background);
                EXPECT_GE(contrastRatio(glm::vec3(palette[static_cast<HudRole>(role)]), plate), 4.5f)
                    << (colourBlind ? "colour-blind" : "standard") << " role " << role << " over "
                    << background.r << "," << background.g << "," << background.b;
            }
        }
    }
}

// Colour vision deficiency simulation (full severity) on linear RGB.
glm::vec3 toLinear(glm::vec3 c) {
    // Decodes sRGB: a straight line up to 0.04045 and a power curve above it, so 0.5 becomes about
    // 0.214. The argument is a copy, so the caller's colour stays as it was.
    for (int i = 0; i < 3; ++i)
        c[i] = c[i] <= 0.04045f ? c[i] / 12.92f : std::pow((c[i] + 0.055f) / 1.055f, 2.4f);
    return c;
}
// The clamp is needed because the matrices leave the displayable range. Under protanopia pure
// green gives a red value of 1.052583, cut to 1, and pure blue gives -0.204868, cut to 0. Alpha is
// ignored.
glm::vec3 simulate(const glm::mat3& m, const glm::vec4& srgb) {
    return glm::clamp(m * toLinear(glm::vec3(srgb)), glm::vec3(0.0f), glm::vec3(1.0f));
}

TEST(HudPalettes, ColourBlindPaletteKeepsTeamsAndStatesApartUnderEveryDeficiency) {
    // Rows of the matrices as written, transposed into glm's column order.
    const std::array<std::pair<const char*, glm::mat3>, 3> deficiencies{{
        {"protanopia", glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f,
                                                0.099216f, -0.003882f, -0.048116f, 1.051998f))},
        {"deuteranopia", glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f,
                                                  0.047413f, -0.011820f, 0.042940f, 0.968881f))},
        {"tritanopia", glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f, -0.078411f, 0.930809f,
                                                0.147602f, 0.004733f, 0.691367f, 0.303900f))},
    }};
    // Every matrix row above adds up to 1 within rounding, so greys pass through unchanged. That
    // is a quick check for edited numbers: without the transpose, white would come out tinted.
    const HudPalette& palette = HudPalette::Of(true);
    const std::array<std::pair<HudRole, HudRole>, 4> pairs{{{HudRole::Friendly, HudRole::Enemy},
                                                            {HudRole::Warning, HudRole::Success},
                                                            {HudRole::Warning, HudRole::Text},
                                                            {HudRole::Coin, HudRole::Gem}}};
    for (const auto& [name, matrix] : deficiencies) {
        for (const auto& [a, b] : pairs) {
            // The distance is measured in linear RGB after the simulation, where black and white
            // lie about 1.73 apart. A pair that merges for one deficiency fails here even if it
            // looks distinct to everyone else.
            const float apart = glm::length(simulate(matrix, palette[a]) - simulate(matrix, palette[b]));
            EXPECT_GT(apart, 0.2f) << name << ": roles " << static_cast<int>(a) << " and "
                                   << static_cast<int>(b);
        }
    }
}

TEST_F(Hud, CountdownWarningTakesThePaletteTheSettingChooses) {
    for (int colourBlind : {0, 1}) {
        // The setting is written before the level loads, so the scene starts with the palette
        // under test.
        h.store().setInt(keys::kColorBlindPalette, colourBlind);
        playLevel(0);
        auto* label = h.find("/Canvas/HUD/TimeGroup/Timer/Text")->getComponent<engine::ui::Text>();
        h.advance(43.0f);
        EXPECT_EQ(label->color, glm::vec4(1.0f));
        h.advance(1.0f);
        EXPECT_EQ(timerText(), "00:15");
        EXPECT_EQ(label->color, HudPalette::Of(colourBlind == 1)[HudRole::Warning]);
    }
    // If both palettes had the same warning colour, the loop would pass even with the setting
    // ignored, so their difference is checked too.
    EXPECT_NE(HudPalette::Of(false)[HudRole::Warning], HudPalette::Of(true)[HudRole::Warning]);
}

// The settings dialogue's colour-blind switch reaches the combat HUD: the target boxes of the next
// fight take the colour-blind team colours, and switching it back restores the standard ones.
TEST_F(Hud, ColourBlindSwitchRecolorsTheTargetBoxesOfTheFight) {
    for (bool colourBlind : {true, false}) {
        SCOPED_TRACE(colourBlind ? "colour-blind" : "standard");
        ASSERT_TRUE(h.load("ZN_MainMenu"));
        h.step();
        auto* settings = h.runtime().findFirst<ZN_ControlSettings>(true);
        ASSERT_NE(settings, nullptr);
        // The switch only flips the current state, so it is pressed just when the state differs
        // from the wanted one. The second round starts from the colour-blind state left by the
        // first and so tests the way back.
        if (ZN_ControlSettings::colorBlindPalette() != colourBlind) settings->toggleColorBlind();
        ASSERT_EQ(ZN_ControlSettings::colorBlindPalette(), colourBlind);
        playLevel(1, true);
        std::vector<HUDTargetBoxes*> shown;
        h.runtime().findAll(shown);  // the fielded robot's combat HUD
        ASSERT_EQ(shown.size(), 1u);
        const HUDTargetBoxes* boxes = shown.front();
        const HudPalette& wanted = colourBlind ? HudPalette::ColourBlind() : HudPalette::Standard();
        const HudPalette& other = colourBlind ? HudPalette::Standard() : HudPalette::ColourBlind();
        std::vector<glm::vec4> colours;
        for (const auto& teamColour : boxes->teamColors)
            colours.push_back(teamColour.color);
        // Finding both wanted team colours is not enough, since the list could hold a mix. The
        // last check therefore makes sure that the other palette's enemy colour is gone.
        EXPECT_NE(std::find(colours.begin(), colours.end(), wanted[HudRole::Enemy]), colours.end());
        EXPECT_NE(std::find(colours.begin(), colours.end(), wanted[HudRole::Friendly]), colours.end());
        EXPECT_EQ(std::find(colours.begin(), colours.end(), other[HudRole::Enemy]), colours.end());
    }
}

TEST_F(Hud, CountersShowTheirIconsAndPaletteColours) {
    // With the colour-blind palette stored, a counter that kept the standard colours would be
    // caught wherever the two palettes differ.
    h.store().setInt(keys::kColorBlindPalette, 1);
    data.setCoins(1234);
    playLevel(1);
    EXPECT_EQ(h.textAt("/Canvas/HUD/Coins"), "1234");
    for (const auto& [counter, plate, icon, role] :
         {std::tuple{"/Canvas/HUD/Coins", "/Canvas/HUD/CoinsPlate/Icon", "ui/coin.png", HudRole::Coin},
          std::tuple{"/Canvas/HUD/Gems", "/Canvas/HUD/GemsPlate/Icon", "ui/gem.png", HudRole::Gem}}) {
        ASSERT_TRUE(active(plate)) << plate;
        EXPECT_EQ(h.find(plate)->getComponent<engine::ui::Image>()->sprite, icon);
        EXPECT_EQ(h.find(counter)->getComponent<engine::ui::Text>()->color, HudPalette::Of(true)[role])
            << counter;
    }
}

TEST_F(Hud, ObjectiveBannerHoldsThenFadesAwayAndPausesWithTheGame) {
    playLevel(1);
    auto* plate = h.find("/Canvas/ObjectivePanel")->getComponent<engine::ui::Image>();
    auto* text = h.find("/Canvas/ObjectivePanel/Text")->getComponent<engine::ui::Text>();
    // The plate's starting alpha is kept because the fade scales it: halfway through, the plate
    // must have half of this value, while the text goes from 1 to 0.5.
    const float plateAlpha = plate->color.a;
    ASSERT_TRUE(active("/Canvas/ObjectivePanel"));
    // The banner holds for 4 s and then fades for 1.5 s. 3.9 s are still inside the hold, and 0.85
    // s more reach 4.75, which is 0.75 s into the fade and so half the alpha. The tolerance of
    // 0.05 allows for about 0.075 s of frame timing.
    h.advance(3.9f);
    EXPECT_FLOAT_EQ(plate->color.a, plateAlpha);
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    h.advance(0.85f);  // halfway through the 1.5 s fade
    EXPECT_NEAR(text->color.a, 0.5f, 0.05f);
    EXPECT_NEAR(plate->color.a, plateAlpha * 0.5f, 0.05f);
    ZN_GameController::instance(h.runtime())->gamePause();
    h.advance(5.0f);
    EXPECT_TRUE(active("/Canvas/ObjectivePanel"));
    EXPECT_NEAR(text->color.a, 0.5f, 0.05f);
    ZN_GameController::instance(h.runtime())->resume();
    // The pause does not count, so this second brings the banner from 4.75 to 5.75 s, past its end
    // at 5.5.
    h.advance(1.0f);
    EXPECT_FALSE(active("/Canvas/ObjectivePanel"));
    // Turned off with its colours back, ready to show again in full.
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    EXPECT_FLOAT_EQ(plate->color.a, plateAlpha);
}

}  // namespace
