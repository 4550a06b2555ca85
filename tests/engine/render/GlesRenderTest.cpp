// The same shaders on an OpenGL ES 3.0 context: the lit, shadowed and sprite programs must compile
// under the "#version 300 es" header and draw the same picture.

#include "RenderTestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/Meshes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {
namespace {

using testing::colourAt;
using testing::kHeight;
using testing::kWidth;
using testing::nearColour;

// Draws one frame of a camera, ground, floating box and UI quad, then probes single pixels of it:
// one lit ground point, one in shadow and one on the quad.
TEST(GlesRenderTest, ShadowedSceneAndUiDrawOnAnEsContext) {
    // Opened before the window and device so that errors logged while they are created count in
    // the final check too.
    log::Capture capture;
    std::string error;
    const std::unique_ptr<Window> window = testing::openTestWindow(ContextApi::Es, error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->isGles());
    std::unique_ptr<GlRenderDevice> device = GlRenderDevice::create(*window, error);
    ASSERT_TRUE(device) << error;
    ASSERT_TRUE(device->applyQuality(4));  // shadows and multisampling

    FrameDescription frame;
    CameraView& camera =
        frame.cameras.emplace_back(testing::lookAtCamera({0, 6, -6}, {0, 0, 0}, {0, 0, 0, 1}));
    // Light falls straight down, so the box centred at x = 0, z = 0 shadows the origin, while (3,
    // 0, 0) is expected to stay lit.
    frame.light.direction = {0, -1, 0};
    frame.ambient = glm::vec3(0.2f);
    DrawItem& ground = frame.items.emplace_back();
    ground.mesh = device->createMesh(meshes::plane(20, 20));
    ground.material.baseColour = {0.8f, 0.8f, 0.8f, 1};
    // Without specular the expected colour does not depend on the viewing angle.
    ground.material.specular = 0;
    DrawItem& box = frame.items.emplace_back();
    box.mesh = device->createMesh(meshes::box());
    box.model = glm::translate(glm::mat4(1.0f), {0, 1.5f, 0});
    box.material.specular = 0;
    UiQuad& quad = frame.ui.emplace_back();
    quad.rect = {10, 10, 20, 20};
    quad.colour = {0, 0, 1, 1};

    device->render(frame);
    Image image;
    ASSERT_TRUE(device->readPixels(image));
    const Rect vp{0, 0, kWidth, kHeight};
    // Projects a world point to the pixel it lands on, so the probes follow the camera instead of
    // fixed coordinates.
    const auto at = [&](glm::vec3 p) {
        const glm::vec3 s = worldToScreen(camera.view, camera.projection, vp, p);
        return colourAt(image, int(s.x), int(s.y));
    };
    EXPECT_TRUE(nearColour(at({3, 0, 0}),
                           testing::shadedColour(glm::vec3(0.8f), frame.ambient, glm::vec3(1.0f), 1.0f)));
    // The last factor drops from 1 to 0 here, leaving the light out of the expected colour.
    EXPECT_TRUE(nearColour(
        at({0, 0, 0}), testing::shadedColour(glm::vec3(0.8f), frame.ambient, glm::vec3(1.0f), 0.0f), 0.03f));
    EXPECT_TRUE(nearColour(colourAt(image, 20, 20), {0, 0, 1}));
    EXPECT_EQ(capture.countAtLeast(log::Level::Error), 0);
}

}  // namespace
}  // namespace engine::render
