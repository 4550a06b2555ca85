#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

struct UiFixture : ::testing::Test {
    Runtime rt;
    Scene& scene = rt.activate(std::make_unique<Scene>("UI"));
    Node* canvasNode = scene.createRoot("Canvas");
    Canvas* canvas = canvasNode->addComponent<Canvas>();
    UiSystem ui;

    void TearDown() override { Screen::setSize(1280, 720); }

    RectTransform* rect(Node* parent, const char* name, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pos,
                        glm::vec2 size) {
        Node* n = parent->createChild(name);
        auto* r = n->addComponent<RectTransform>();
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return r;
    }
};

TEST_F(UiFixture, CanvasScalesFromReferenceResolution) {
    Screen::setSize(1920, 1080);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    Screen::setSize(960, 540);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    canvas->matchWidthOrHeight = 1.0f;  // match height only
    Screen::setSize(1000, 1080);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(UiFixture, AnchorsPlaceRectsAtTwoWindowSizes) {
    // A 200x100 button anchored to the top-right corner, 20 units in from each edge, and a bar
    // stretched along the bottom with 10-unit margins.
    RectTransform* corner = rect(canvasNode, "Corner", {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    corner->pivot = {1, 1};
    RectTransform* bar = rect(canvasNode, "Bar", {0, 0}, {1, 0}, {0, 30}, {-20, 40});

    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{960, 540}}) {
        Screen::setSize(w, h);
        const float s = canvas->scaleFactor();
        const ScreenQuad q = corner->screenQuad();
        EXPECT_NEAR(q.corners[2].x, w - 20 * s, 1e-3f);  // upper-right corner
        EXPECT_NEAR(q.corners[2].y, h - 20 * s, 1e-3f);
        EXPECT_NEAR(q.size.x, 200 * s, 1e-3f);
        const ScreenQuad b = bar->screenQuad();
        EXPECT_NEAR(b.corners[0].x, 10 * s, 1e-3f);
        EXPECT_NEAR(b.corners[1].x, w - 10 * s, 1e-3f);
        EXPECT_NEAR(b.centre.y, 30 * s, 1e-3f);
    }
}

TEST_F(UiFixture, ChildRectsFollowParentRotationAndScale) {
    Screen::setSize(1920, 1080);
    RectTransform* panel = rect(canvasNode, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    panel->node()->setLocalEulerAngles({0, 0, 90});
    RectTransform* child = rect(panel->node(), "Child", {1, 0.5f}, {1, 0.5f}, {0, 0}, {10, 10});
    const ScreenQuad q = child->screenQuad();
    // The panel's right edge midpoint, turned 90 degrees about the screen centre, is above it.
    EXPECT_NEAR(q.centre.x, 960.0f, 1e-2f);
    EXPECT_NEAR(q.centre.y, 540.0f + 200.0f, 1e-2f);
    EXPECT_NEAR(q.rotation, 90.0f, 1e-3f);
}

TEST_F(UiFixture, HitTestTakesTopmostAndRespectsInteractable) {
    Screen::setSize(1920, 1080);
    RectTransform* back = rect(canvasNode, "Back", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto* backImage = back->node()->addComponent<Image>();
    auto* backButton = back->node()->addComponent<Button>();
    RectTransform* front = rect(canvasNode, "Front", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {100, 100});
    auto* frontImage = front->node()->addComponent<Image>();
    auto* frontButton = front->node()->addComponent<Button>();
    int backClicks = 0, frontClicks = 0;
    backButton->onClick.connect([&] { ++backClicks; });
    frontButton->onClick.connect([&] { ++frontClicks; });

    const glm::vec2 overBoth{1060, 540}, backOnly{860, 540}, outside{100, 100};
    EXPECT_EQ(ui.hitTest(rt, overBoth), frontImage);  // later sibling is on top
    EXPECT_EQ(ui.hitTest(rt, backOnly), backImage);
    EXPECT_EQ(ui.hitTest(rt, outside), nullptr);

    front->node()->setSiblingIndex(0);  // now drawn first, so below
    EXPECT_EQ(ui.hitTest(rt, overBoth), backImage);
    front->node()->setSiblingIndex(1);

    ui.pointerDown(rt, 0, overBoth);
    ui.pointerUp(rt, 0, overBoth);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);

    ui.pointerDown(rt, 0, overBoth);  // pressed on one button, released over the other: no click
    ui.pointerUp(rt, 0, backOnly);
    EXPECT_EQ(frontClicks + backClicks, 1);

    frontButton->interactable = false;  // still blocks what is below, takes no click
    ui.pointerDown(rt, 0, overBoth);
    ui.pointerUp(rt, 0, overBoth);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    EXPECT_FALSE(frontButton->click());

    frontImage->raycastTarget = false;  // now hits pass through to the back
    EXPECT_EQ(ui.hitTest(rt, overBoth), backImage);

    Node* top = scene.createRoot("TopCanvas");
    top->addComponent<Canvas>()->sortingOrder = 5;
    RectTransform* cover = rect(top, "Cover", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* coverImage = cover->node()->addComponent<Image>();
    EXPECT_EQ(ui.hitTest(rt, backOnly), coverImage);
    top->setActive(false);
    EXPECT_EQ(ui.hitTest(rt, backOnly), backImage);
}

TEST_F(UiFixture, CanvasesOfEqualSortingOrderStackInSceneOrderWhateverTheirEnableOrder) {
    Screen::setSize(1920, 1080);
    // A second full-screen canvas placed before the first in the scene, enabled after it.
    Node* earlier = scene.createRoot("Earlier");
    earlier->setSiblingIndex(0);
    earlier->addComponent<Canvas>();
    auto* below = rect(earlier, "Below", {0, 0}, {1, 1}, {0, 0}, {0, 0})->node()->addComponent<Image>();
    auto* above = rect(canvasNode, "Above", {0, 0}, {1, 1}, {0, 0}, {0, 0})->node()->addComponent<Image>();
    const glm::vec2 centre{960, 540};
    EXPECT_EQ(ui.hitTest(rt, centre), above);
    canvasNode->setSiblingIndex(0);
    EXPECT_EQ(ui.hitTest(rt, centre), below);
    // Re-enabling moves the canvas within the live list but not within the scene.
    earlier->setActive(false);
    earlier->setActive(true);
    EXPECT_EQ(ui.hitTest(rt, centre), below);
    // A nested canvas sorts on its own, above its parent's order when its sorting order is higher.
    Node* nested = canvasNode->createChild("Nested");
    nested->addComponent<Canvas>()->sortingOrder = 1;
    auto* top = rect(nested, "Top", {0, 0}, {1, 1}, {0, 0}, {0, 0})->node()->addComponent<Image>();
    EXPECT_EQ(ui.hitTest(rt, centre), top);
    const auto& drawn = ui.collectGraphics(rt);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn.front(), above);
    EXPECT_EQ(drawn.back(), top);
}

}  // namespace
}  // namespace engine::ui
