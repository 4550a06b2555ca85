// The crosshair sits on the screen point of the aim point.

#include <gtest/gtest.h>

#include "aiming/AimingTypes.h"
#include "aiming/RaycastAim.h"
#include "aiming/ReticuleController.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/scene/Camera.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Halden::Skirmish::Mechs {
namespace {

// Steps one frame after each change of the aim point and compares the mark's anchored position
// with the camera's own projection, converted from pixels to canvas units. The points run in a
// fixed order: straight ahead, up and to the right, behind, then ahead again. The check for the
// point behind relies on the mark still standing off centre from the one before it.
TEST(Reticule, SitsOnTheAimPointsScreenPositionAndStaysPutWhenThePointIsBehindTheCamera) {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Reticule"));
    registerAimingTypes();
    const int width = engine::Screen::width(), height = engine::Screen::height();
    engine::Screen::setSize(1280, 720);

    engine::Node* eye = scene.createRoot("Camera");
    eye->setPosition({5, 3, -20});
    // Moved off the origin and turned 20 degrees, so a mark worked out from world axes would miss
    // the expected values.
    eye->setRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)));
    auto* camera = eye->addComponent<engine::render::Camera>();
    engine::Node* canvasNode = scene.createRoot("Canvas");
    auto* canvas = canvasNode->addComponent<engine::ui::Canvas>();
    canvas->matchWidthOrHeight = 1.0f;  // 1080 canvas units high on a 720 pixel screen
    auto* canvasRect = canvasNode->addComponent<engine::ui::RectTransform>();
    canvasRect->stretch();
    auto* mark = canvasNode->createChild("Reticule")->addComponent<engine::ui::RectTransform>();
    auto* aim = scene.createRoot("Mech")->addComponent<RaycastAim>();  // no ray origin: the point stays set
    auto* reticule = scene.createRoot("HUD")->addComponent<ReticuleController>();
    reticule->raycastAim = engine::Ref<RaycastAim>(aim);
    reticule->reticule = engine::Ref<engine::ui::RectTransform>(mark);
    reticule->m_Camera = engine::Ref<engine::render::Camera>(camera);
    reticule->canvas = engine::Ref<engine::ui::RectTransform>(canvasRect);

    // 1080 units over 720 pixels is 1.5 units per pixel, so 1280 pixels become 1920 units.
    const glm::vec2 canvasSize(1920.0f, 1080.0f);
    const glm::vec3 ahead = eye->position() + eye->forward() * 80.0f;
    const glm::vec3 upRight = ahead + eye->right() * 12.0f + eye->up() * 6.0f;
    // Exactly on the view axis, so projecting it anyway would pull the mark to the centre, which
    // the equality check below would catch.
    const glm::vec3 behind = eye->position() - eye->forward() * 30.0f;
    for (const glm::vec3& point : {ahead, upRight}) {
        aim->aimPosition = point;
        h.step();
        const glm::vec3 pixels = camera->worldToScreenPoint(point);
        // Pixel (960, 360) gives (0.75 - 0.5) * 1920 = 480 units right and 0 up.
        const glm::vec2 expected = (glm::vec2(pixels) / glm::vec2(1280.0f, 720.0f) - 0.5f) * canvasSize;
        EXPECT_NEAR(mark->anchoredPosition.x, expected.x, 0.05f);
        EXPECT_NEAR(mark->anchoredPosition.y, expected.y, 0.05f);
    }
    EXPECT_GT(mark->anchoredPosition.x, 100.0f) << "right of the centre";
    EXPECT_GT(mark->anchoredPosition.y, 50.0f) << "above it";

    const glm::vec2 before = mark->anchoredPosition;
    aim->aimPosition = behind;
    h.step();
    EXPECT_EQ(mark->anchoredPosition, before);

    aim->aimPosition = ahead;
    h.step();
    EXPECT_NEAR(glm::length(mark->anchoredPosition), 0.0f, 0.05f) << "straight ahead is the centre";
    // The size is static state that outlives this scene; EXPECT failures do not return, so they
    // still reach this line.
    engine::Screen::setSize(width, height);
}

}  // namespace
}  // namespace Halden::Skirmish::Mechs
