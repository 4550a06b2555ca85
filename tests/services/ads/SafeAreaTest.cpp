// Banners cover strips of the screen; the menus, the HUD and the phone's touch controls must lay
// out clear of them on a wide phone and on a small window, with one banner and with two.

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/input/InputService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/HouseAdNetwork.h"
#include "shell/ZN_SaveData.h"
#include "tests/services/ads/AdsFixture.h"

namespace {

// Axis-aligned box in screen pixels.
struct Box {
    glm::vec2 min, max;
};

// Starts from the first corner and widens over the rest, so the order of the corners does not
// matter and a turned quad gets the box around it.
Box boxOf(const engine::ui::ScreenQuad& q) {
    Box b{q.corners[0], q.corners[0]};
    for (const glm::vec2& c : q.corners) {
        b.min = glm::min(b.min, c);
        b.max = glm::max(b.max, c);
    }
    return b;
}

// Boxes overlap only if they reach more than half a pixel into each other on both axes. A control
// ending at y = 100.3 under a strip starting at y = 100 is clear, because 100 < 100.3 - 0.5 is
// false.
bool overlaps(const Box& a, const Box& b) {
    const float slack = 0.5f;  // shared edges do not count
    return a.min.x < b.max.x - slack && b.min.x < a.max.x - slack && a.min.y < b.max.y - slack &&
           b.min.y < a.max.y - slack;
}

class SafeArea : public AdsFixture {
protected:
    // Done in the destructor because an ASSERT that fails leaves the test body early, and the next
    // test would then start with the wrong screen size.
    ~SafeArea() override { engine::Screen::setSize(1280, 720); }

    // Adds to `banners` without emptying it, so the caller clears it first. The views must be kept
    // there, since a banner goes away with its view.
    void putBanners(engine::testing::Harness& run, bool two) {
        auto* net = run.runtime().persistentScene().createRoot("Banners")->addComponent<HouseAdNetwork>();
        net->loadLatency = 0.0f;
        banners.push_back(net->createBannerView("b1", AdSizes::SmartBanner, AdPosition::Bottom));
        if (two) banners.push_back(net->createBannerView("b2", AdSizes::SmartBanner, AdPosition::Top));
        for (auto& b : banners)
            b->load();
        run.step(2);
    }

    /// Every active control of the running scenes covered by a banner, by node path.
    std::vector<std::string> coveredControls(engine::testing::Harness& run) {
        std::vector<Box> strips;
        for (const auto& q : HouseAdNetwork::bannerRects())
            strips.push_back(boxOf(q));
        // If a banner failed to appear, no control could be covered by it and the test would pass
        // for nothing.
        EXPECT_EQ(strips.size(), banners.size());
        std::vector<engine::ui::Graphic*> graphics;
        run.runtime().findAll(graphics);
        std::vector<std::string> covered;
        for (engine::ui::Graphic* g : graphics) {
            const engine::ui::Canvas* canvas = g->canvas();
            // Hidden graphics cannot be covered, and a canvas that ignores the safe area makes no
            // promise to stay clear of banners.
            if (!g->isActiveAndEnabled() || !canvas || canvas->ignoreSafeArea) continue;
            // Controls are buttons and whatever has "Touch" in its node path, so a touch control
            // without that word in its path would go unnoticed.
            const bool control = g->node()->getComponent<engine::ui::Button>() ||
                                 g->node()->path().find("Touch") != std::string::npos;
            if (!control || !g->rectTransform()) continue;
            const Box box = boxOf(g->rectTransform()->screenQuad());
            // A control under two strips is listed twice.
            for (const Box& s : strips)
                if (overlaps(box, s)) covered.push_back(g->node()->path());
        }
        return covered;
    }

    std::vector<std::unique_ptr<PrimaryBannerView>> banners;
};

TEST_F(SafeArea, NoControlIsCoveredByABanner) {
    struct Size {
        int w, h;
    };
    for (Size size : {Size{2400, 1080}, Size{1280, 720}}) {
        for (bool two : {false, true}) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) +
                         (two ? " two banners" : " one banner"));
            engine::Screen::setSize(size.w, size.h);
            engine::testing::Harness run;  // a fresh game for each case
            banners.clear();
            putBanners(run, two);

            ASSERT_TRUE(run.load("ZN_MainMenu"));
            run.step(2);
            // Comparing with an empty list, and not just testing for emptiness, makes a failure
            // print the paths of the covered controls.
            EXPECT_EQ(coveredControls(run), std::vector<std::string>{});

            ZN_SaveData::Instance().CurrentLevel = 0;
            ASSERT_TRUE(run.load("ZN_Gameplay"));
            run.step(2);
            EXPECT_EQ(coveredControls(run), std::vector<std::string>{});

            // The touch areas themselves, where the input system looks for them.
            auto* input = run.runtime().service<engine::input::InputService>();
            ASSERT_NE(input, nullptr);
            const auto& layout = input->system().bindings().touch;
            ASSERT_FALSE(layout.buttons.empty());
            glm::vec2 origin, area;
            const glm::vec2 screen(size.w, size.h);
            engine::input::TouchControls::safeArea(screen, origin, area);
            for (const auto& q : HouseAdNetwork::bannerRects()) {
                const Box strip = boxOf(q);
                for (const auto& b : layout.buttons) {
                    // Button places are fractions of the safe area. With an origin of y = 100 and
                    // an area 880 high, a button at 0.5 starts at 100 + 440 = 540 pixels.
                    const Box touch{origin + b.min * area, origin + (b.min + b.size) * area};
                    EXPECT_FALSE(overlaps(touch, strip)) << "touch button " << static_cast<int>(b.key);
                }
                for (const auto& s : layout.sticks) {
                    // The radius is scaled by the height alone, so a stick stays round on a wide
                    // screen. It is tested by the square around it, which is slightly stricter
                    // than the circle.
                    const glm::vec2 c = origin + s.center * area;
                    const float r = s.radius * area.y;
                    EXPECT_FALSE(overlaps({c - r, c + r}, strip)) << "stick";
                }
            }
            // The views live in the fixture, but their network lives in `run`, which ends with
            // this pass. They are dropped while it still exists, and the step lets the removal
            // take effect.
            banners.clear();
            run.step();
        }
    }
}

}  // namespace
