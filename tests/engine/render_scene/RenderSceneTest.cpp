// The render service draws a scene built from components through the real OpenGL backend
// (offscreen, no display needed) and the pixels land where the scene puts them.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioService.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Window.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderService.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render {
namespace {

// Channels are ints rather than bytes, so tests can add margins such as before.g + 80 or halve a
// value without wrapping. Alpha is left out of every comparison.
struct Rgb {
    int r, g, b;
};

// Rows count upwards from the bottom of the image: y = 220 of 240 is near the top. The three bytes
// are copied out, so a temporary works too, as in at(draw(), 160, 120), where the pixels are gone
// once the statement ends.
Rgb at(const Image& img, int x, int y) {
    const std::uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2]};
}

// Each channel may differ by up to the tolerance, which leaves room for rounding in the GPU's
// colour arithmetic. A mismatch is reported without ending the test, so one run shows all the
// wrong channels.
void expectNear(Rgb got, Rgb want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

// Member order matters: members are destroyed in reverse, so the runtime, which owns the service
// and through it the GL device, goes before the window whose context that device uses.
struct RenderScene : ::testing::Test {
    std::unique_ptr<Window> window;
    Runtime rt;
    RenderService* service = nullptr;

    void SetUp() override {
        std::string error;
        window = testing::openTestWindow(ContextApi::Auto, error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // service and the active scene without checking them.
        ASSERT_TRUE(window) << "offscreen OpenGL is required for this test: " << error;
        auto device = GlRenderDevice::create(*window, error);
        ASSERT_TRUE(device) << error;
        // The runtime takes ownership; the pointer kept here is only borrowed and lasts as long as
        // rt.
        service = rt.addService(std::make_unique<RenderService>(std::move(device), nullptr));
        rt.activate(std::make_unique<Scene>("Render"));
    }
    // The screen size is set through a static call and so outlives the fixture. Putting it back
    // keeps tests that run later in the same process independent of this one.
    void TearDown() override { Screen::setSize(1280, 720); }

    // Runs one frame so that lastFrame() describes the scene as it is now, then renders that
    // description right before reading the pixels back. Scene changes made between two calls
    // therefore show in the second image, at the cost of 1/60 s of game time per call. The read is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
    Image draw() {
        rt.frame(1.0f / 60.0f);
        service->device().render(service->lastFrame());
        Image img;
        EXPECT_TRUE(service->device().readPixels(img));
        return img;
    }
};

TEST_F(RenderScene, ClearColourLitBoxAndUiImageLandWhereExpected) {
    Scene& s = *rt.activeScene();
    Node* cam = s.createRoot("Camera");
    auto* camera = cam->addComponent<Camera>();
    camera->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
    cam->setPosition({0, 0, -5});
    Node* sun = s.createRoot("Sun");
    auto* light = sun->addComponent<Light>();
    light->shadows = false;
    // Keeps the box above black once the sun is turned away; the last check of this test depends
    // on it.
    light->ambient = glm::vec3(0.2f);
    sun->setRotation(lookRotation({0, 0, 1}));  // light travels along +z: lights the face towards the camera
    Node* boxNode = s.createRoot("Box");
    auto* box = boxNode->addComponent<MeshRenderer>();
    box->material.setColor({1.0f, 0.0f, 0.0f, 1.0f});
    box->material.SetFloat("_Glossiness", 0.0f);

    Node* canvasNode = s.createRoot("Canvas");
    // The reference size equals the size of the target, so one canvas unit is one pixel and the
    // layout numbers below can be compared directly with the sampled coordinates.
    canvasNode->addComponent<ui::Canvas>()->referenceResolution = {320, 240};
    Node* imgNode = canvasNode->createChild("Image");
    auto* r = imgNode->addComponent<ui::RectTransform>();
    // With anchors and pivot all at the lower-left corner, the image covers x from 10 to 50 and y
    // from 10 to 40. The sample at (25, 20) is inside it, and (55, 45) is 5 pixels past both
    // edges.
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->anchoredPosition = {10, 10};
    r->sizeDelta = {40, 30};
    imgNode->addComponent<ui::Image>()->color = {0.0f, 1.0f, 0.0f, 1.0f};

    const Image img = draw();
    ASSERT_EQ(img.width, 320);
    expectNear(at(img, 300, 220), {0, 0, 255}, 2, "clear colour at the top-right corner");
    const Rgb centre = at(img, 160, 120);
    EXPECT_GT(centre.r, 200) << "the lit face of the red box fills the centre";
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(centre.b, 30);
    expectNear(at(img, 25, 20), {0, 255, 0}, 2, "the UI image in the lower-left corner");
    expectNear(at(img, 55, 45), {0, 0, 255}, 2, "just outside the UI image");

    // The same box turned away from the light is only lit by the ambient light.
    sun->setRotation(lookRotation({0, 0, -1}));
    // The face towards the camera now gets no direct light. It has to fall below half its lit
    // value, yet stay above 20, which tells ambient light apart from a box that is not drawn or is
    // plain black.
    const Rgb dark = at(draw(), 160, 120);
    EXPECT_LT(dark.r, centre.r / 2);
    EXPECT_GT(dark.r, 20);
}

TEST_F(RenderScene, ShieldMaterialSlotLitByCodeFlashesOnScreen) {
    Scene& s = *rt.activeScene();
    Node* cam = s.createRoot("Camera");
    cam->addComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    cam->setPosition({0, 0, -5});
    Node* sun = s.createRoot("Sun");
    sun->addComponent<Light>()->shadows = false;
    sun->setRotation(lookRotation({0, 0, 1}));
    Node* shieldNode = s.createRoot("Shield");
    auto* shield = shieldNode->addComponent<MeshRenderer>();
    // A depth of 0.2 around the origin puts the face towards the camera at z = -0.1, the same z as
    // the effect position set below.
    shield->size = {4, 3, 0.2f};
    shield->material.setColor({0.1f, 0.2f, 0.5f, 1});
    shield->material.SetFloat("_Glossiness", 0.0f);
    const Rgb before = at(draw(), 160, 120);

    // What the shield controller does on a hit: a slot at the hit point with a strength.
    shield->material.SetVector(MaterialPropertyId("_EffectPosition0"), {0, 0, -0.1f, 1.0f});
    // The colour is set once and stays in place for the rest of the test. The last step changes
    // only the fourth component of the position from 1 to 0, so it shows that the strength alone
    // switches the flash off.
    shield->material.SetColor(MaterialPropertyId("_EffectColor0"), {0.3f, 1.0f, 0.9f, 1});
    const Rgb flash = at(draw(), 160, 120);
    EXPECT_GT(flash.g, before.g + 80);
    EXPECT_GT(flash.b, before.b + 40);
    shield->material.SetVector(MaterialPropertyId("_EffectPosition0"), {0, 0, -0.1f, 0.0f});
    expectNear(at(draw(), 160, 120), before, 2, "a faded slot leaves the surface as it was");
}

TEST_F(RenderScene, FilledImageShowsOnlyItsFilledPart) {
    Scene& s = *rt.activeScene();
    s.createRoot("Camera")->addComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    Node* canvasNode = s.createRoot("Canvas");
    canvasNode->addComponent<ui::Canvas>()->referenceResolution = {320, 240};
    Node* bar = canvasNode->createChild("Bar");
    auto* r = bar->addComponent<ui::RectTransform>();
    // Half the width on each side of the centre: 160 - 100 = 60 and 160 + 100 = 260.
    r->sizeDelta = {200, 20};  // centred: x from 60 to 260
    auto* image = bar->addComponent<ui::Image>();
    image->type = ui::Image::Type::Filled;
    image->fillMethod = ui::Image::FillMethod::Horizontal;
    image->fillAmount = 0.25f;  // x from 60 to 110
    const Image img = draw();
    expectNear(at(img, 80, 120), {255, 255, 255}, 2, "inside the filled quarter");
    // x = 150 is past the fill edge at 110 but well inside the bar's own rectangle, so black here
    // means the fill cut the image, not that the sample missed the bar.
    expectNear(at(img, 150, 120), {0, 0, 0}, 2, "in the empty part of the bar");
}

TEST(RenderServiceHeadless, DescribesTheSceneWithTheNullDevice) {
    Runtime rt;
    auto* service =
        rt.addService(std::make_unique<RenderService>(std::make_unique<NullRenderDevice>(), nullptr));
    Scene& s = rt.activate(std::make_unique<Scene>("Null"));
    s.createRoot("Camera")->addComponent<Camera>();
    for (int i = 0; i < 3; ++i)
        s.createRoot("Box")->addComponent<MeshRenderer>();
    // This node has a renderer like the three boxes but is inactive by the time the frame runs, so
    // the frame must list 3 items and not 4.
    Node* hidden = s.createRoot("Hidden");
    hidden->addComponent<MeshRenderer>();
    hidden->setActive(false);
    rt.frame(1.0f / 60.0f);
    EXPECT_EQ(service->lastFrame().cameras.size(), 1u);
    EXPECT_EQ(service->lastFrame().items.size(), 3u);
}

// A full-screen panel hides the 3D scene only when nothing of the scene can show through it:
// then the frame holds no 3D work at all (the device's counters show none drawn).
TEST(RenderServiceHeadless, NothingThreeDUnderAnOpaqueFullScreenPanel) {
    struct Case {
        const char* what;
        float alpha;
        glm::vec2 inset;  ///< reference pixels kept clear on each side
        bool sceneDrawn;
    };
    // The second and third rows each change one condition of the first, opacity or coverage, so a
    // failure points to the condition that was misjudged.
    const Case cases[] = {
        {"opaque and full-screen", 1.0f, {0, 0}, false},
        {"nine tenths opaque: the scene shows through", 0.9f, {0, 0}, true},
        {"opaque with a margin", 1.0f, {0, 8}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new runtime and device for each case, so neither nodes nor draw counters carry over
        // from the one before.
        Runtime rt;
        auto* service =
            rt.addService(std::make_unique<RenderService>(std::make_unique<NullRenderDevice>(), nullptr));
        Scene& s = rt.activate(std::make_unique<Scene>("Panel"));
        s.createRoot("Camera")->addComponent<Camera>();
        for (int i = 0; i < 3; ++i)
            s.createRoot("Box")->addComponent<MeshRenderer>();
        Node* canvas = s.createRoot("Canvas");
        canvas->addComponent<ui::Canvas>()->referenceResolution = {320, 240};
        Node* panel = canvas->createChild("Panel");
        auto* r = panel->addComponent<ui::RectTransform>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        // The anchors stretch the panel over the whole canvas and sizeDelta is added to that size.
        // An inset of {0, 8} gives {0, -16}: full width, but 16 reference pixels less in height, 8
        // at the top and 8 at the bottom.
        r->sizeDelta = -2.0f * c.inset;
        panel->addComponent<ui::Image>()->color = {0.1f, 0.1f, 0.2f, c.alpha};
        rt.frame(1.0f / 60.0f);
        // Running the frame has already submitted it to the device, so the counters can be read
        // without a separate render() call.
        const RenderStats& stats = service->device().stats();
        EXPECT_EQ(service->lastFrame().items.size(), c.sceneDrawn ? 3u : 0u);
        EXPECT_EQ(stats.itemsDrawn, c.sceneDrawn ? 3 : 0);
        EXPECT_EQ(stats.uiQuads, 1) << "the panel itself is drawn";
        // Fatal on purpose: the next line indexes cameras[0].
        ASSERT_EQ(service->lastFrame().cameras.size(), 1u) << "a cleared background either way";
        // The camera stays in the frame in both cases so that the background is cleared; a mask of
        // zero is what marks its 3D work as dropped.
        EXPECT_EQ(service->lastFrame().cameras[0].cullingMask == 0u, !c.sceneDrawn);
    }
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// Opens its own window instead of using the fixture, whose target is 320 pixels wide. The panel
// colour expected at the end is 85% panel plus 15% sky: for red, 0.85 * 20 + 0.15 * 156 = 40.4,
// and likewise about 56.6 and 71.6 for green and blue.
TEST(RenderDemo, TheDemoSceneFromContentDrawsSkyBoxAndPanel) {
    // A 640x360 target: the demo is laid out for 16:9 and its canvas scales to any size.
    WindowSettings settings;
    settings.width = 640;
    settings.height = 360;
    settings.hidden = true;
    settings.vsync = false;
    settings.videoDriver = "offscreen";
    std::string error;
    std::unique_ptr<Window> window = Window::create(settings, error);
    ASSERT_TRUE(window) << error;
    auto device = GlRenderDevice::create(*window, error);
    ASSERT_TRUE(device) << error;
    engine::testing::Harness h;  // destroyed before the window: its runtime owns the device
    // The component types are registered before load(), which builds the demo scene from content.
    engine::ui::registerUiTypes();
    engine::audio::registerAudioTypes();
    registerRenderTypes();
    auto* demo = h.runtime().addService(std::make_unique<RenderService>(std::move(device), nullptr));
    ASSERT_TRUE(h.load("Demo"));
    h.step(2);
    demo->device().render(demo->lastFrame());
    Image img;
    ASSERT_TRUE(demo->device().readPixels(img));
    ASSERT_EQ(img.width, 640);
    expectNear(at(img, 320, 352), {156, 196, 228}, 3, "the camera's sky colour above the horizon");
    // Only bounds are checked here, since the shade depends on the lighting: strong red, some
    // green and little blue is enough to recognise orange.
    const Rgb box = at(img, 212, 232);
    EXPECT_GT(box.r, 150) << "the lit top of the orange box";
    EXPECT_GT(box.g, 60);
    EXPECT_LT(box.b, 60);
    // The panel (#14202C at 85% opacity) blended over the sky colour.
    expectNear(at(img, 20, 320), {40, 56, 71}, 4, "the translucent UI panel over the sky");
}

}  // namespace
}  // namespace engine::render
