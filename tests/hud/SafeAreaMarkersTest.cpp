// Markers over the world stay on their world point when a banner squeezes the canvases into the
// screen's safe area: the target box over a robot and the cursor over the pointer.

#include "engine/render/CameraMath.h"
#include "hud/HUDCursor.h"
#include "tests/hud/HudFixture.h"

namespace Halden::Skirmish::Radar::testing {
namespace {

/// Where an anchored position under the canvas centre lands on screen, in pixels.
glm::vec2 screenPixelOf(const engine::ui::Canvas& canvas, glm::vec2 anchored) {
    // Anchored positions count from the canvas centre, so half the size moves them to its lower
    // left corner; the scale turns canvas units into pixels and the origin adds the inset. With
    // size (1280, 720), scale 0.5 and origin (0, 90), the anchored point (100, 0) lands at (370,
    // 270).
    return canvas.screenOrigin() + (anchored + 0.5f * canvas.size()) * canvas.scaleFactor();
}

struct Banner {
    float bottom, top;
};
// No banner, one below, one above, and both at unequal heights. Equal insets would leave the
// canvas centre where it was and hide a missing offset.
constexpr Banner kBanners[] = {{0, 0}, {90, 0}, {0, 60}, {120, 40}};

// The camera still fills the full 1280 by 720 screen when the canvas is squeezed, so the expected
// pixel comes from the whole screen. The target is off centre on both axes, so that errors of
// scale show as well as errors of offset.
TEST_F(HudFixture, ATargetBoxStaysOverItsRobotWithABannerUp) {
    Trackable* target = enemy("A", {6, 4, 30});
    for (const Banner& b : kBanners) {
        SCOPED_TRACE(b.bottom);
        engine::ui::Canvas::setSafeAreaInsets({b.bottom, b.top});
        frame();
        ASSERT_NE(box(0), nullptr);
        const glm::vec3 v = engine::render::worldToViewport(camera_->view(), camera_->projection(),
                                                            target->node()->position());
        const glm::vec2 expected = glm::vec2(v) * glm::vec2(1280, 720);
        const glm::vec2 drawn = screenPixelOf(*canvas_, box(0)->rectTransform->anchoredPosition);
        EXPECT_NEAR(drawn.x, expected.x, 0.5f);
        EXPECT_NEAR(drawn.y, expected.y, 0.5f);
    }
    // The insets are static state of Canvas and would otherwise stay in force for the tests that
    // follow.
    engine::ui::Canvas::setSafeAreaInsets({});
}

TEST_F(HudFixture, TheCursorSitsOnThePointerAndItsLineReachesTheScreenCentreWithABannerUp) {
    engine::Node* cursorNode = canvasNode_->createChild("Cursor");
    auto* reticle = cursorNode->createChild("Reticle")->addComponent<engine::ui::RectTransform>();
    auto* line = cursorNode->createChild("Line")->addComponent<engine::ui::RectTransform>();
    auto* cursor = cursorNode->addComponent<HUDCursor>();
    cursor->canvas = canvas_;
    cursor->cursorRectTransform = reticle;
    cursor->lineRectTransform = line;
    const glm::vec2 pointer(900, 200);
    cursor->SetPointerPosition(pointer);
    for (const Banner& b : kBanners) {
        SCOPED_TRACE(b.bottom);
        engine::ui::Canvas::setSafeAreaInsets({b.bottom, b.top});
        h_.step();
        const glm::vec2 drawn = screenPixelOf(*canvas_, reticle->anchoredPosition);
        EXPECT_NEAR(drawn.x, pointer.x, 0.5f);
        EXPECT_NEAR(drawn.y, pointer.y, 0.5f);
        const glm::vec2 mid = screenPixelOf(*canvas_, line->anchoredPosition);
        // The line is placed by its middle, halfway between the pointer and the centre of the
        // screen, not of the safe area: (900 + 640) / 2 = 770 across and (200 + 360) / 2 = 280 up.
        EXPECT_NEAR(mid.x, (pointer.x + 640.0f) / 2, 0.5f);
        EXPECT_NEAR(mid.y, (pointer.y + 360.0f) / 2, 0.5f);
    }
    engine::ui::Canvas::setSafeAreaInsets({});
}

// No pointer position is set here: the reticle has to take its place from the crosshair, and to
// read it anew after each move.
TEST_F(HudFixture, TheCursorFollowsTheCrosshairOnTheAimPoint) {
    engine::Node* cursorNode = canvasNode_->createChild("Cursor");
    auto* reticle = cursorNode->createChild("Reticle")->addComponent<engine::ui::RectTransform>();
    auto* crosshair = canvasNode_->createChild("Crosshair")->addComponent<engine::ui::RectTransform>();
    crosshair->sizeDelta = glm::vec2(26.0f);
    auto* cursor = cursorNode->addComponent<HUDCursor>();
    cursor->canvas = canvas_;
    cursor->cursorRectTransform = reticle;
    cursor->pointerFollows = crosshair;
    for (const glm::vec2 at : {glm::vec2(0, 0), glm::vec2(180, -90), glm::vec2(-300, 40)}) {
        crosshair->anchoredPosition = at;
        h_.step();
        EXPECT_NEAR(reticle->anchoredPosition.x, at.x, 0.5f);
        EXPECT_NEAR(reticle->anchoredPosition.y, at.y, 0.5f);
    }
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing
