// The phone's default touch buttons, measured against the gameplay HUD as it is laid out at a
// 16:9 1280x720 screen and a 20:9 2400x1080 phone: every button lies on the screen, clear of
// the other buttons, of the move stick's zone and of every HUD plate that stays in place (pause
// button, countdown, coin and gem plates, objective banner, aim hint, and the combat HUD's damage
// diagram, fuel gauge and radar); and every button plate the HUD draws sits exactly on a button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/InputBindings.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

struct Box {
    std::string name;
    glm::vec2 min, max;  // pixels, origin bottom-left

    bool overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

Box pixels(const std::string& name, glm::vec2 min, glm::vec2 size, glm::vec2 screen) {
    return {name, min * screen, (min + size) * screen};
}

/// Every drawn plate under `node` (a node with an image), with its path.
void collectPlates(const engine::Node& node, std::vector<Box>& out) {
    if (const auto* rect = node.getComponent<engine::ui::RectTransform>();
        rect && node.getComponent<engine::ui::Image>()) {
        const engine::ui::ScreenQuad q = rect->screenQuad();
        out.push_back({node.path(), q.centre - q.size * 0.5f, q.centre + q.size * 0.5f});
    }
    for (std::size_t i = 0; i < node.childCount(); ++i)
        collectPlates(*node.child(i), out);
}

TEST(TouchLayout, ButtonsFitTheScreenAndKeepClearOfEachOtherAndTheHud) {
    app::registerAllTypes();
    engine::Random::seed(3);
    const engine::input::InputBindings bindings = engine::input::InputBindings::defaults();
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2400, 1080)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const glm::vec2 screen(size);
        engine::testing::Harness h;
        engine::Screen::setSize(size.x, size.y);
        ASSERT_TRUE(h.load("ZN_Gameplay"));
        h.step();

        std::vector<Box> buttons;
        for (const engine::input::TouchButton& b : bindings.touch.buttons)
            buttons.push_back(
                pixels("button " + std::string(engine::input::keyName(b.key)), b.min, b.size, screen));
        // What a button may not cover: the HUD's plates other than the button plates, whose
        // places are checked against the buttons below, and the zone where the move stick lands.
        std::vector<Box> plates;
        const std::string combatHud = "/Robots/Robot0/PlayerControls/CombatHUD/Canvas/";
        for (const std::string& path :
             {std::string("/Canvas/HUD"), std::string("/Canvas/ObjectivePanel"), combatHud + "DamageDiagram",
              combatHud + "FuelGauge", combatHud + "Radar"}) {
            const engine::Node* root = h.find(path);
            ASSERT_NE(root, nullptr) << path;
            collectPlates(*root, plates);
        }
        std::vector<Box> keepClear;
        std::vector<Box> buttonPlates;
        for (const Box& p : plates) {
            const bool touchButtonPlate = p.name.starts_with("/Canvas/HUD/TouchControls/") &&
                                          p.name != "/Canvas/HUD/TouchControls/MoveStick" &&
                                          p.name != "/Canvas/HUD/TouchControls/AimHint";
            (touchButtonPlate ? buttonPlates : keepClear).push_back(p);
        }
        // At least pause, countdown, coins, gems, banner, aim hint, damage diagram, fuel, radar.
        ASSERT_GE(keepClear.size(), 9u);
        const engine::input::TouchStick& stick = bindings.touch.sticks.at(0);
        keepClear.push_back(pixels("the move stick's zone", stick.zoneMin, stick.zoneSize, screen));

        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const Box& b = buttons[i];
            EXPECT_TRUE(b.min.x >= 0 && b.min.y >= 0 && b.max.x <= screen.x && b.max.y <= screen.y)
                << b.name << " leaves the screen";
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(b.overlaps(buttons[j])) << b.name << " overlaps " << buttons[j].name;
            for (const Box& p : keepClear)
                EXPECT_FALSE(b.overlaps(p)) << b.name << " overlaps " << p.name;
        }
        for (const Box& p : buttonPlates) {
            bool onAButton = false;
            for (const Box& b : buttons)
                onAButton = onAButton || (glm::all(glm::lessThan(glm::abs(p.min - b.min), glm::vec2(1.5f))) &&
                                          glm::all(glm::lessThan(glm::abs(p.max - b.max), glm::vec2(1.5f))));
            EXPECT_TRUE(onAButton) << p.name << " is drawn where no touch button is";
        }
    }
}

}  // namespace
