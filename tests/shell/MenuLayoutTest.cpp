// Every menu screen, dialogue and panel laid out at three screen sizes, with the run-wide ad
// orchestrator up (so its banner takes its strip): no text may overlap another text, be drawn
// over by anything but its own plate, leave its button or the canvas, and no button may overlap a
// panel it does not belong to. Texts are measured as drawn (the font's glyph quads), not by their
// rects. Whatever a nearly opaque full-screen layer covers is out of sight and left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/ModelRenderer.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiService.h"
#include "services/ads/HouseAdNetwork.h"
#include "tests/shell/ShellFixture.h"

namespace {

using engine::ui::Graphic;

struct Box {
    glm::vec2 lo{0.0f}, hi{0.0f};
};

/// True when the boxes share more than `slack` pixels on both axes.
bool overlaps(const Box& a, const Box& b, float slack = 1.0f) {
    return a.lo.x < b.hi.x - slack && b.lo.x < a.hi.x - slack && a.lo.y < b.hi.y - slack &&
           b.lo.y < a.hi.y - slack;
}

bool inside(const Box& inner, const Box& outer, float slack = 1.0f) {
    return inner.lo.x >= outer.lo.x - slack && inner.lo.y >= outer.lo.y - slack &&
           inner.hi.x <= outer.hi.x + slack && inner.hi.y <= outer.hi.y + slack;
}

Box boxOf(const engine::ui::ScreenQuad& q) {
    return {q.centre - q.size * 0.5f, q.centre + q.size * 0.5f};
}

const engine::render::FontAtlas& font() {
    static std::unique_ptr<engine::render::FontAtlas> atlas = [] {
        std::string error;
        auto loaded = engine::render::FontAtlas::load(engine::render::kDefaultFontPath, error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }();
    return *atlas;
}

/// Collects the glyph quads a text draws, with no renderer behind it.
class MeasuringContext final : public engine::ui::UiDrawContext {
public:
    explicit MeasuringContext(std::vector<engine::render::UiQuad>& quads) : UiDrawContext(quads) {}
    engine::render::TextureHandle texture(const std::string&) override { return {}; }
    const engine::render::FontAtlas* font() const override { return &::font(); }
    engine::render::TextureHandle fontTexture() const override { return {}; }
};

/// The box the text's glyphs cover on screen; false when it draws nothing.
bool drawnBox(const engine::ui::Text& text, Box& out) {
    std::vector<engine::render::UiQuad> quads;
    MeasuringContext context(quads);
    text.emitQuads(context);
    if (quads.empty()) return false;
    out = {glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const auto& q : quads) {
        out.lo = glm::min(out.lo, glm::vec2(q.rect.x, q.rect.y));
        out.hi = glm::max(out.hi, glm::vec2(q.rect.x + q.rect.width, q.rect.y + q.rect.height));
    }
    return true;
}

/// The alpha from which a graphic hides what lies under it.
constexpr float kOpaque = 0.75f;

struct Drawn {
    const Graphic* graphic;
    Box box;  ///< the glyphs for a text, the rect otherwise
    bool text;
};

bool related(const Drawn& a, const Drawn& b) {
    const engine::Node& na = *a.graphic->node();
    const engine::Node& nb = *b.graphic->node();
    return &na == &nb || na.isDescendantOf(nb) || nb.isDescendantOf(na);
}

const engine::ui::Button* ownButton(const Graphic& g) {
    for (const engine::Node* n = g.node(); n; n = n->parent())
        if (auto* b = n->getComponent<engine::ui::Button>()) return b;
    return nullptr;
}

/// The graphics a player can see now, in draw order: what a nearly opaque full-screen layer
/// covers is dropped. The focus frame is meant to sit on top of its button and is left out.
std::vector<Drawn> visibleGraphics(engine::testing::Harness& h) {
    auto* ui = h.runtime().service<engine::ui::UiService>();
    std::vector<Drawn> seen;
    for (const Graphic* g : ui->system().collectGraphics(h.runtime())) {
        const engine::ui::RectTransform* rect = g->rectTransform();
        if (!rect || g->tintedColor().a <= 0.02f ||
            g->node()->path().find("/FocusFrame") != std::string::npos)
            continue;
        Drawn d{g, boxOf(rect->screenQuad()), false};
        if (const auto* text = dynamic_cast<const engine::ui::Text*>(g)) {
            if (!drawnBox(*text, d.box)) continue;
            d.text = true;
        } else {
            const glm::vec2 size = glm::max(d.box.hi - d.box.lo, glm::vec2(0.0f));
            const engine::ui::Canvas* c = g->canvas();
            const glm::vec2 area = c ? c->size() * c->scaleFactor()
                                     : glm::vec2(engine::Screen::width(), engine::Screen::height());
            if (size.x * size.y >= 0.95f * area.x * area.y && g->tintedColor().a >= 0.5f) {
                seen.clear();
                continue;
            }
        }
        seen.push_back(d);
    }
    return seen;
}

/// The nearest plate under `d`: the graphic of its closest ancestor that draws one.
const Drawn* plateOf(const std::vector<Drawn>& seen, const Drawn& d) {
    for (const engine::Node* n = d.graphic->node()->parent(); n; n = n->parent())
        for (const Drawn& other : seen)
            if (other.graphic->node() == n && !other.text) return &other;
    return nullptr;
}

Box canvasBox(const engine::ui::Canvas& canvas) {
    const glm::vec2 origin = canvas.screenOrigin();
    return {origin, origin + canvas.size() * canvas.scaleFactor()};
}

/// Every fault of the layout on screen now, each named by the screen and the nodes.
std::vector<std::string> layoutFaults(engine::testing::Harness& h, const std::string& screen) {
    const std::vector<Drawn> seen = visibleGraphics(h);
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what) { faults.push_back(screen + ": " + what); };
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Drawn& a = seen[i];
        const std::string pa = a.graphic->node()->path();
        // A button stays on the panel it belongs to.
        const bool isButton = !a.text && a.graphic->node()->getComponent<engine::ui::Button>();
        if (const Drawn* plate = isButton ? plateOf(seen, a) : nullptr; plate && !inside(a.box, plate->box))
            fault(pa + " sticks out of " + plate->graphic->node()->path());
        if (a.text) {
            if (const engine::ui::Canvas* c = a.graphic->canvas(); c && !inside(a.box, canvasBox(*c)))
                fault(pa + " runs off its canvas");
            if (const engine::ui::Button* b = ownButton(*a.graphic)) {
                const auto* rect = b->node()->getComponent<engine::ui::RectTransform>();
                if (rect && !inside(a.box, boxOf(rect->screenQuad()), 2.0f))
                    fault(pa + " spills out of its button");
            }
        }
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const Drawn& b = seen[j];
            if (related(a, b) || !overlaps(a.box, b.box)) continue;
            const std::string pb = b.graphic->node()->path();
            if (a.text && b.text) {
                fault(pa + " overlaps " + pb);
            } else if (a.text) {
                // A see-through shade (a lock mark dimming its button) lets the text read.
                if (b.graphic->tintedColor().a >= kOpaque) fault(pb + " is drawn over " + pa);
            } else if (!b.text && (ownButton(*a.graphic) || ownButton(*b.graphic)) && !inside(a.box, b.box) &&
                       !inside(b.box, a.box)) {
                // A button may sit on a plate, wholly; half on and half off, one hides the other.
                fault(pa + " and " + pb + " overlap");
            }
        }
    }
    return faults;
}

/// Where the robot on show stands on screen: the box of its parts' origins seen by the main
/// camera, widened by what the parts reach beyond them.
bool robotOnScreen(engine::testing::Harness& h, Box& out) {
    const engine::render::Camera* camera = engine::render::Camera::main();
    engine::Node* robots = h.find("/Robots");
    if (!camera || !robots) return false;
    std::vector<engine::render::ModelRenderer*> parts;
    for (std::size_t i = 0; i < robots->childCount(); ++i)
        if (robots->child(i)->activeSelf()) robots->child(i)->getComponentsInChildren(parts);
    if (parts.empty()) return false;
    out = {glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const auto* part : parts) {
        const glm::vec3 p = camera->worldToScreenPoint(part->node()->position());
        out.lo = glm::min(out.lo, glm::vec2(p));
        out.hi = glm::max(out.hi, glm::vec2(p));
    }
    // The parts reach past their origins: armour over the top joint, feet under the ankles.
    const glm::vec2 reach = (out.hi - out.lo) * glm::vec2(0.05f, 0.1f);
    out.lo -= reach;
    out.hi += reach;
    return true;
}

/// Buttons and texts that stand on the robot on show (the arrows beside it may touch its edge).
std::vector<std::string> robotFaults(engine::testing::Harness& h, const std::string& screen) {
    Box robot;
    if (!robotOnScreen(h, robot)) return {screen + ": no robot on show"};
    std::vector<std::string> faults;
    for (const Drawn& d : visibleGraphics(h)) {
        const bool control = d.graphic->node()->getComponent<engine::ui::Button>() != nullptr;
        if ((control || d.text) && overlaps(d.box, robot, 4.0f))
            faults.push_back(screen + ": " + d.graphic->node()->path() + " stands on the robot");
    }
    return faults;
}

struct ScreenSize {
    int width, height;
};

class MenuLayout : public ShellFixture, public ::testing::WithParamInterface<ScreenSize> {
protected:
    MenuLayout() { engine::Screen::setSize(GetParam().width, GetParam().height); }
    ~MenuLayout() override { engine::ui::Canvas::setSafeAreaInsets({}); }

    void check(const std::string& screen) {
        h.step();
        for (const std::string& f : layoutFaults(h, screen))
            faults.push_back(f);
    }
    /// The layout check, and the robot on the podium clear of every control and text.
    void checkWithRobot(const std::string& screen) {
        check(screen);
        for (const std::string& f : robotFaults(h, screen))
            faults.push_back(f);
    }
    /// Closes the interstitial that a level's start, a pause or a level's end may bring, once it
    /// can be closed, so that the panels under it are the ones checked.
    void closeInterstitial() {
        h.advance(3.0f);
        engine::Node* carrier = h.find("/AdsCarrier");
        ASSERT_NE(carrier, nullptr);
        auto* ads = carrier->getComponent<HouseAdNetwork>();
        ads->Close();
        h.step();
        ASSERT_FALSE(ads->fullScreenShowing());
    }
    void press(const std::string& path) {
        ASSERT_TRUE(h.click(path)) << path;
        h.step();
    }
    void load(const char* scene) {
        ASSERT_TRUE(h.load(scene));
        h.step(2);
    }

    std::vector<std::string> faults;
};

TEST_P(MenuLayout, NoTextOverlapsOnAnyScreen) {
    h.store().removeAll();

    // The splash, behind its consent screen on a first start, then on its own.
    load("ZN_Splash");
    check("consent");
    press("/ConsentScreen/Box/Continue");
    check("splash");
    h.advance(3.5f);  // the splash shows the ad orchestrator, which stays for the run

    load("ZN_MainMenu");
    h.advance(3.0f);  // the banner, the videos and the native ad come in
    check("main menu");
    press("/Canvas/Settings");
    check("settings");
    press("/Canvas/SettingDialogue/Box/Close");
    press("/Canvas/Exit");
    check("exit question");
    press("/Canvas/ExitDialogue/Box/No");
    press("/Canvas/MoreFromUs");
    check("promotions");
    press("/Canvas/Promotions/Box/Close");
    h.find("/ReviewPrompt/Dialog")->setActive(true);
    check("rating prompt");
    h.find("/ReviewPrompt/Dialog")->setActive(false);

    data.setCoins(0);
    data.setGems(0);
    load("ZN_PlayerSelection");
    for (int robot = 0; robot < 5; ++robot) {
        checkWithRobot("robot " + std::to_string(robot));
        if (robot == 1) {
            press("/Canvas/Selection/Buy");
            check("robot 1 refused");
            press("/Canvas/Selection/NotEnough/Box/Ok");
        }
        if (robot < 4) press("/Canvas/Selection/Next");
    }
    for (int robot = 4; robot > 0; --robot)
        press("/Canvas/Selection/Prev");
    press("/Canvas/Selection/Customize");
    for (const char* tab : {"Colour", "Feet", "Fins", "Decals"}) {
        press(std::string("/Canvas/Customization/Bottom/Tabs/") + tab);
        h.advance(1.0f);  // the camera glides to the tab's pose
        checkWithRobot(std::string("customisation ") + tab);
    }
    press("/Canvas/Customization/Bottom/Tabs/Colour");
    press("/Canvas/Customization/Bottom/ColourBar/2");
    press("/Canvas/Customization/Bottom/BuyColour");
    check("customisation refused");
    press("/Canvas/Customization/NotEnoughCoins/Box/Ok");
    data.setCoins(100);
    press("/Canvas/Customization/Bottom/BuyColour");
    check("customisation bought");

    load("ZN_LevelSelection");
    check("modes");
    press("/Canvas/ModeSelection/Mode1");
    check("levels, most locked");
    data.setLevel(6);
    load("ZN_LevelSelection");
    press("/Canvas/ModeSelection/Mode1");
    check("levels, all open");

    ZN_GameController& game = playLevel(1);
    closeInterstitial();
    game.gamePause();  // pausing shows an interstitial too
    closeInterstitial();
    ASSERT_TRUE(active("/Canvas/PauseMenu"));
    check("pause");
    game.resume();
    game.levelCompleted();
    ASSERT_TRUE(h.runUntil([&] { return active("/Canvas/LevelComplete"); }, 10.0f));
    closeInterstitial();
    check("level complete");

    std::string all;
    for (const std::string& f : faults)
        all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults at " << GetParam().width << "x"
                                << GetParam().height << ":" << all;
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuLayout,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{1920, 1080},
                                           ScreenSize{2400, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& size) {
                             return std::to_string(size.param.width) + "x" +
                                    std::to_string(size.param.height);
                         });

// The checker itself, on the main menu with one thing moved out of place per case: each rule
// names its fault, and the menu as built has none of them.
TEST_F(ShellFixture, LayoutCheckerFindsEachKindOfFault) {
    struct Case {
        const char* what;
        const char* node;
        glm::vec2 position;  ///< anchored position given to `node`
        glm::vec2 size;      ///< its size; zero keeps it
        const char* expected;
    };
    const Case cases[] = {
        {"a text over another",
         "/Canvas/Logo/Tagline",
         {0.0f, 20.0f},
         {0.0f, 0.0f},
         "overlaps /Canvas/Logo/Tagline"},
        {"a button over a text",
         "/Canvas/Settings",
         {330.0f, 80.0f},
         {0.0f, 0.0f},
         "/Canvas/Settings is drawn over /Canvas/Play/Label"},
        {"a caption wider than its button",
         "/Canvas/Play",
         {330.0f, 80.0f},
         {80.0f, 120.0f},
         "/Canvas/Play/Label spills out of its button"},
        {"a text off the screen",
         "/Canvas/Logo/Tagline",
         {0.0f, 400.0f},
         {0.0f, 0.0f},
         "/Canvas/Logo/Tagline runs off its canvas"},
        {"a button half over a panel",
         "/Canvas/MoreFromUs",
         {-1290.0f, 90.0f},
         {0.0f, 0.0f},
         "/Canvas/MoreFromUs and /Canvas/CoinVideos overlap"},
    };
    ASSERT_TRUE(h.load("ZN_MainMenu"));
    h.step(2);
    EXPECT_EQ(layoutFaults(h, "menu"), std::vector<std::string>{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rect = h.find(c.node)->getComponent<engine::ui::RectTransform>();
        const glm::vec2 position = rect->anchoredPosition, size = rect->sizeDelta;
        rect->anchoredPosition = c.position;
        if (c.size != glm::vec2(0.0f)) rect->sizeDelta = c.size;
        const std::vector<std::string> found = layoutFaults(h, "menu");
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string& f) {
            return f.find(c.expected) != std::string::npos;
        })) << ::testing::PrintToString(found);
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
    }
}

}  // namespace
