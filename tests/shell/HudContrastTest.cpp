// Every text of the gameplay HUD measured on real frames: the frame is drawn with the texts
// hidden, and the text's colour must stand at least 4.5:1 against every pixel under its rect (the
// backplate over whatever the city shows there). Levels with different skies and facades, at a
// 16:9 and a 20:9 screen; the countdown's warning colour in both palettes as well.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/render/GlRenderDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Window.h"
#include "engine/render/scene/RenderService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/HudPalette.h"
#include "tests/shell/ShellFixture.h"

namespace {

using namespace Halden::Skirmish::Radar;

struct Measured {
    std::string path;
    float worst = 0.0f;
};

/// The lowest contrast of `colour` against the pixels of `image` inside `quad` (inset by two
/// pixels so that the plate's own edge is not counted).
float worstContrast(const engine::render::Image& image, const engine::ui::ScreenQuad& quad,
                    const glm::vec3& colour) {
    const glm::vec2 lo = quad.centre - quad.size * 0.5f + 2.0f, hi = quad.centre + quad.size * 0.5f - 2.0f;
    float worst = 21.0f;
    for (int y = std::max(0, static_cast<int>(lo.y)); y < std::min(image.height, static_cast<int>(hi.y)); ++y)
        for (int x = std::max(0, static_cast<int>(lo.x)); x < std::min(image.width, static_cast<int>(hi.x));
             ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            worst = std::min(worst, contrastRatio(colour, glm::vec3(p[0], p[1], p[2]) / 255.0f));
        }
    return worst;
}

std::string pathOf(const engine::Node& n) {
    return n.parent() ? pathOf(*n.parent()) + "/" + n.name() : "/" + n.name();
}

class HudContrast : public ShellFixture, public ::testing::WithParamInterface<std::tuple<int, int, int>> {
protected:
    void open(int width, int height) {
        engine::render::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.hidden = true;
        settings.vsync = false;
        settings.highDpi = false;
        settings.videoDriver = "offscreen";
        std::string error;
        // The window outlives the harness whose renderer draws into it: kept for the whole run.
        static std::vector<std::unique_ptr<engine::render::Window>> windows;
        windows.push_back(engine::render::Window::create(settings, error));
        window = windows.back().get();
        ASSERT_TRUE(window) << "offscreen OpenGL is required for this test: " << error;
        auto device = engine::render::GlRenderDevice::create(*window, error);
        ASSERT_TRUE(device) << error;
        render = h.runtime().addService(
            std::make_unique<engine::render::RenderService>(std::move(device), nullptr));
        render->setQuality(3);
    }

    /// Measures every active text under /Canvas against the frame drawn without the texts.
    std::vector<Measured> measure() {
        std::vector<engine::ui::Text*> texts;
        h.find("/Canvas")->getComponentsInChildren(texts);
        // Hidden by emptying them (their colours may be animated, as the fading banner's are).
        std::vector<std::string> captions;
        for (engine::ui::Text* t : texts)
            captions.push_back(std::exchange(t->text, std::string()));
        h.step();
        render->device().render(render->lastFrame());
        engine::render::Image image;
        EXPECT_TRUE(render->device().readPixels(image));
        std::vector<Measured> out;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i]->text = captions[i];
            if (captions[i].empty()) continue;
            const glm::vec4 colour = texts[i]->color;
            const auto quad = texts[i]->node()->getComponent<engine::ui::RectTransform>()->screenQuad();
            const std::string path = pathOf(*texts[i]->node());
            out.push_back({path, worstContrast(image, quad, glm::vec3(colour))});
            if (path == "/Canvas/HUD/TimeGroup/Timer/Text")
                for (bool colourBlind : {false, true})
                    out.push_back({path + (colourBlind ? " (warning, colour-blind)" : " (warning)"),
                                   worstContrast(image, quad,
                                                 glm::vec3(HudPalette::Of(colourBlind)[HudRole::Warning]))});
        }
        return out;
    }

    engine::render::Window* window = nullptr;
    engine::render::RenderService* render = nullptr;
};

TEST_P(HudContrast, EveryHudTextReadsOverTheCity) {
    const auto [level, width, height] = GetParam();
    open(width, height);
    if (HasFatalFailure()) return;
    playLevel(level);
    h.step(20);
    std::vector<Measured> all = measure();
    // The end-of-level banners, over the same city.
    for (const char* banner : {"/Canvas/LevelCompleteText", "/Canvas/LevelFailedText"}) {
        h.find(banner)->setActive(true);
        for (Measured& m : measure())
            if (m.path.rfind(banner, 0) == 0) all.push_back(m);
        h.find(banner)->setActive(false);
    }
    const auto has = [&](const std::string& path) {
        return std::any_of(all.begin(), all.end(), [&](const Measured& m) { return m.path == path; });
    };
    ASSERT_TRUE(has("/Canvas/HUD/Coins"));
    ASSERT_TRUE(has("/Canvas/HUD/Gems"));
    ASSERT_TRUE(has("/Canvas/LevelCompleteText/Text"));
    for (const Measured& m : all)
        EXPECT_GE(m.worst, 4.5f) << "level " << level << " at " << width << "x" << height << ": " << m.path;
}

TEST_P(HudContrast, TheObjectiveBannerCoversNoPhoneControl) {
    const auto [level, width, height] = GetParam();
    open(width, height);
    if (HasFatalFailure()) return;
    playLevel(level);
    h.step(2);
    const auto box = [&](const std::string& path) {
        const auto quad = h.find(path)->getComponent<engine::ui::RectTransform>()->screenQuad();
        glm::vec2 lo = quad.corners[0], hi = quad.corners[0];
        for (const glm::vec2& c : quad.corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        return std::pair{lo, hi};
    };
    h.find("/Canvas/ObjectivePanel")->setActive(true);  // a level without an objective hides it
    const auto [bannerLo, bannerHi] = box("/Canvas/ObjectivePanel");
    for (const char* control : {"MoveStick", "Jump", "Fire0", "Fire1", "Target", "Run"}) {
        const auto [lo, hi] = box(std::string("/Canvas/HUD/TouchControls/") + control);
        const bool overlap = lo.x < bannerHi.x && bannerLo.x < hi.x && lo.y < bannerHi.y && bannerLo.y < hi.y;
        EXPECT_FALSE(overlap) << control << " at " << width << "x" << height;
    }
}

INSTANTIATE_TEST_SUITE_P(LevelsAndScreens, HudContrast,
                         ::testing::Values(std::tuple{0, 1280, 720}, std::tuple{1, 1280, 720},
                                           std::tuple{1, 2400, 1080}, std::tuple{3, 1280, 720}));

}  // namespace
