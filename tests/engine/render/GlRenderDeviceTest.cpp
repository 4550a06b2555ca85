// Renders small scenes through the real OpenGL device (SDL offscreen driver, Mesa's software
// rasteriser) and checks pixels. A machine where no GL context can be created fails these tests.

#include "RenderTestSupport.h"

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Image.h"
#include "engine/render/Meshes.h"
#include "tests/support/UniqueTempPath.h"

#include <stb_image.h>
#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>

namespace engine::render {
namespace {

using testing::colourAt;
using testing::kHeight;
using testing::kWidth;
using testing::lookAtCamera;
using testing::nearColour;
using testing::shadedColour;

// The scale applies first and the translation after it, so position is in world units whatever the
// scale. The second argument sizes the unit box about its own centre.
glm::mat4 placed(const glm::vec3& position, const glm::vec3& scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// Window, device and the three meshes are created once and shared by the tests, while the frame
// description and the log capture are new for each. A test fills frame_ through the helpers, calls
// draw() and samples the returned image. What it changes on the shared objects has to be undone,
// either by SetUp or by the test itself.
class GlRenderDeviceTest : public ::testing::Test {
protected:
    // Each step needs the one before it. On a failure the rest stays null and SetUp fails each
    // test with the stored reason.
    static void SetUpTestSuite() {
        window_ = testing::openTestWindow(ContextApi::Auto, error_);
        if (!window_) return;
        device_ = GlRenderDevice::create(*window_, error_);
        if (!device_) return;
        box_ = device_->createMesh(meshes::box());
        plane_ = device_->createMesh(meshes::plane(20.0f, 20.0f));
        sphere_ = device_->createMesh(meshes::sphere(0.5f, 12, 8));
    }
    static void TearDownTestSuite() {
        // The device goes first, because it was created on the window's context and needs that to
        // release its objects.
        device_.reset();
        window_.reset();
    }

    void SetUp() override {
        // No context is a failure, never a skip: CI has the software rasteriser.
        ASSERT_TRUE(window_) << error_;
        ASSERT_TRUE(device_) << error_;
        // Tests switch the tier and instancing on the shared device, so both are put back here and
        // no test depends on which one ran before it.
        ASSERT_TRUE(device_->applyQuality(3));
        device_->setInstancing(true);
        frame_.clear();
        frame_.light = DirectionalLight{};
        frame_.ambient = glm::vec3(0.1f);
        frame_.environment = Environment{};
    }

    void TearDown() override {
        // A test that provokes errors on purpose has to check them and then clear the capture, or
        // it fails here.
        EXPECT_EQ(capture_.countAtLeast(log::Level::Error), 0) << "OpenGL or device errors were logged";
    }

    // Renders frame_ as it stands and reads the target back. Items and cameras stay in the frame,
    // so a test can change one setting and draw again to compare.
    Image draw() {
        device_->render(frame_);
        Image image;
        EXPECT_TRUE(device_->readPixels(image));
        return image;
    }

    DrawItem& addItem(MeshHandle mesh, const glm::mat4& model, const glm::vec4& colour) {
        DrawItem& item = frame_.items.emplace_back();
        item.mesh = mesh;
        item.model = model;
        item.material.baseColour = colour;
        // No highlight by default, so an expected colour needs just ambient and diffuse light. The
        // returned reference is for use before the next item is added, since a growing list may
        // move its elements.
        item.material.specular = 0.0f;
        return item;
    }

    // The front camera at z = -5 looking at the origin along +z.
    CameraView& addFrontCamera(glm::vec4 clear = {0.1f, 0.2f, 0.3f, 1.0f}) {
        return frame_.cameras.emplace_back(lookAtCamera({0, 0, -5}, {0, 0, 0}, clear));
    }

    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<GlRenderDevice> device_;
    static inline std::string error_;
    // Unit-sized shapes for the scenes: the box reaches 0.5 from its centre on each axis, so
    // unscaled at the origin its front face lies at z = -0.5.
    static inline MeshHandle box_, plane_, sphere_;
    // Built before the test body runs, so it also sees what SetUp and the first draw log.
    log::Capture capture_;
    FrameDescription frame_;
};

TEST_F(GlRenderDeviceTest, ClearColourLitBoxAndUiQuadLandWhereExpected) {
    const CameraView& camera = addFrontCamera();
    // The direction is the way the light travels. Against the face normal (0, 0, -1) it gives 0 *
    // 0.6 + 1 * 0.8 = 0.8, and the vector already has length 1.
    frame_.light.direction = {0.6f, 0.0f, 0.8f};  // the box's -z face gets n.l = 0.8
    addItem(box_, glm::mat4(1.0f), {0.5f, 0.8f, 0.3f, 1.0f});
    UiQuad& quad = frame_.ui.emplace_back();
    quad.rect = {10, 10, 40, 30};
    quad.colour = {1, 0, 0, 1};

    const Image image = draw();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_TRUE(nearColour(colourAt(image, 0, 0), {0.1f, 0.2f, 0.3f}));
    EXPECT_TRUE(nearColour(colourAt(image, kWidth - 1, kHeight - 1), {0.1f, 0.2f, 0.3f}));
    const glm::vec3 face = shadedColour({0.5f, 0.8f, 0.3f}, frame_.ambient, frame_.light.colour, 0.8f);
    EXPECT_TRUE(nearColour(colourAt(image, kWidth / 2, kHeight / 2), face));
    // The quad covers x 10 to 50 and y 10 to 40, so (30, 25) is its middle and (55, 25) lies five
    // pixels past its right side.
    EXPECT_TRUE(nearColour(colourAt(image, 30, 25), {1, 0, 0}));
    EXPECT_TRUE(nearColour(colourAt(image, 55, 25), {0.1f, 0.2f, 0.3f}));

    // The renderer and the camera math agree on where the box's corner is.
    const Rect vp = pixelViewport(camera.viewport, {kWidth, kHeight});
    // This is the upper right corner of the front face. Three pixels down and left must still be
    // box, three up and right must be background, which pins the projection to a few pixels.
    const glm::vec3 corner = worldToScreen(camera.view, camera.projection, vp, {0.5f, 0.5f, -0.5f});
    EXPECT_TRUE(nearColour(colourAt(image, int(corner.x) - 3, int(corner.y) - 3), face));
    EXPECT_TRUE(nearColour(colourAt(image, int(corner.x) + 3, int(corner.y) + 3), {0.1f, 0.2f, 0.3f}));
    EXPECT_GT(corner.x, kWidth / 2);  // +x is to the right on screen
    EXPECT_EQ(device_->stats().itemsDrawn, 1);
    EXPECT_EQ(device_->stats().uiQuads, 1);
}

TEST_F(GlRenderDeviceTest, SpecularHighlightAddsToTheDiffuseColour) {
    addFrontCamera();
    frame_.light.direction = {0, 0, 1};  // from behind the camera: the half vector is the face normal
    frame_.ambient = glm::vec3(0.0f);
    DrawItem& item = addItem(box_, glm::mat4(1.0f), {0.4f, 0.4f, 0.4f, 1.0f});
    item.material.specular = 0.25f;
    const Image image = draw();
    // The highlight adds the light's colour times the strength on top of the diffuse colour.
    const glm::vec3 expected = shadedColour(glm::vec3(0.4f), glm::vec3(0.0f), glm::vec3(1.0f), 1.0f, 0.25f);
    EXPECT_TRUE(nearColour(colourAt(image, kWidth / 2, kHeight / 2), expected, 4.0f / 255.0f));
    // Guards the test itself: if the expected colour barely differed from the one without a
    // highlight, the comparison above would prove nothing.
    EXPECT_GT(expected.r, shadedColour(glm::vec3(0.4f), glm::vec3(0.0f), glm::vec3(1.0f), 1.0f).r + 0.05f);
}

TEST_F(GlRenderDeviceTest, EmissiveAndUnlitIgnoreTheLight) {
    addFrontCamera();
    // With the light off and no ambient, a lit surface is black except for its emissive colour,
    // whereas the unlit one shows its base colour unchanged.
    frame_.light.enabled = false;
    frame_.ambient = glm::vec3(0.0f);
    DrawItem& lit = addItem(box_, placed({-1, 0, 0}), {1, 1, 1, 1});
    lit.material.emissive = {0.2f, 0.0f, 0.4f};
    DrawItem& unlit = addItem(box_, placed({1, 0, 0}), {0.3f, 0.6f, 0.9f, 1});
    unlit.material.unlit = true;
    const CameraView& camera = frame_.cameras[0];
    const Image image = draw();
    const Rect vp{0, 0, kWidth, kHeight};
    // Both points are the centres of the front faces, half a unit nearer to the camera than the
    // boxes' own centres.
    const glm::vec3 left = worldToScreen(camera.view, camera.projection, vp, {-1, 0, -0.5f});
    const glm::vec3 right = worldToScreen(camera.view, camera.projection, vp, {1, 0, -0.5f});
    EXPECT_TRUE(nearColour(
        colourAt(image, int(left.x), int(left.y)),
        shadedColour(glm::vec3(1.0f), glm::vec3(0.0f), glm::vec3(0.0f), 0.0f, 0.0f, {0.2f, 0.0f, 0.4f})));
    EXPECT_TRUE(nearColour(colourAt(image, int(right.x), int(right.y)), {0.3f, 0.6f, 0.9f}));
}

TEST_F(GlRenderDeviceTest, SkyFadesFromTheHorizonUpAndFogFadesFarSurfacesIntoIt) {
    // Looking level along +z: the bottom half shows a far box and the ground-less void, the top the sky.
    CameraView& camera = frame_.cameras.emplace_back(lookAtCamera({0, 0, 0}, {0, 0, 10}, {1, 0, 1, 1}));
    // The magenta clear colour is unlike both sky colours, so a sky that failed to draw would show
    // up in the samples.
    camera.sky = true;
    frame_.environment.horizonColour = {0.9f, 0.6f, 0.4f};
    frame_.environment.skyColour = {0.1f, 0.2f, 0.5f};
    frame_.light.direction = {0, 0, 1};  // lights the faces turned to the camera
    addItem(box_, placed({0, 0, 60}, glm::vec3(4.0f)), {0.2f, 0.8f, 0.2f, 1});

    Image image = draw();
    // Column 5 is clear of the box in the middle, and two rows above the centre line is just over
    // the horizon.
    const glm::vec4 nearHorizon = colourAt(image, 5, kHeight / 2 + 2);
    const glm::vec4 top = colourAt(image, 5, kHeight - 1);
    EXPECT_TRUE(nearColour(nearHorizon, frame_.environment.horizonColour, 0.06f));
    // 30 degrees up, the sky is well on its way from the horizon colour to the zenith colour on
    // every channel (and nowhere the clear colour).
    for (int c = 0; c < 3; ++c) {
        // The position of the sample between the two colours, from 0 at the horizon to 1 at the
        // zenith. Dividing by the signed difference makes it work both for red, which falls from
        // 0.9, and for blue, which rises from 0.4.
        const float from = frame_.environment.horizonColour[c], to = frame_.environment.skyColour[c];
        EXPECT_GT((top[c] - from) / (to - from), 0.3f) << "channel " << c;
        EXPECT_LT((top[c] - from) / (to - from), 1.0f) << "channel " << c;
    }
    const glm::vec3 litBox = shadedColour({0.2f, 0.8f, 0.2f}, frame_.ambient, glm::vec3(1.0f), 1.0f);
    EXPECT_TRUE(nearColour(colourAt(image, kWidth / 2, kHeight / 2), litBox))
        << "no fog: the box's own colour";

    // The box is 4 deep around z = 60, so its front face is at 58, and 0.05 * 58 = 2.9.
    frame_.environment.fogDensity = 0.05f;  // at 58 m: 1 - exp(-2.9^2), almost all fog
    image = draw();
    EXPECT_TRUE(
        nearColour(colourAt(image, kWidth / 2, kHeight / 2), frame_.environment.horizonColour, 0.02f));
    frame_.environment.fogDensity = 0.01f;  // 1 - exp(-0.58^2) = 29% fog
    image = draw();
    const glm::vec4 misty = colourAt(image, kWidth / 2, kHeight / 2);
    // Partial fog pulls each channel towards the horizon colour, so red goes up from the green box
    // and green goes down.
    EXPECT_GT(misty.r, litBox.r + 0.05f);
    EXPECT_LT(misty.g, litBox.g - 0.02f);

    camera.sky = false;  // a solid-colour camera keeps its clear colour
    EXPECT_TRUE(nearColour(colourAt(draw(), 5, kHeight - 1), {1, 0, 1}));
}

TEST_F(GlRenderDeviceTest, ExposureAndToneCurveKeepBrightLightBelowWhiteAndInOrder) {
    addFrontCamera();
    frame_.light.direction = {0, 0, 1};
    addItem(box_, glm::mat4(1.0f), {0.8f, 0.4f, 0.2f, 1});
    float previous = 0.0f;
    // At intensity 16 both red and green are far above 1 before the tone curve. Plain clipping
    // would make them equal, and would also leave nothing between the last two steps; the strict
    // comparisons rule out both.
    for (const float intensity : {0.25f, 1.0f, 4.0f, 16.0f}) {
        frame_.light.intensity = intensity;
        const glm::vec4 c = colourAt(draw(), kWidth / 2, kHeight / 2);
        EXPECT_GT(c.r, previous) << "brighter light, brighter pixel at " << intensity;
        EXPECT_GT(c.r, c.g) << "the hue survives at " << intensity;
        previous = c.r;
    }
    EXPECT_GT(previous, 0.95f);
    frame_.light.intensity = 1.0f;
    frame_.environment.exposure = 2.0f;
    // The last argument is the exposure, so the helper applies the same factor of 2 as the
    // environment does.
    EXPECT_TRUE(nearColour(colourAt(draw(), kWidth / 2, kHeight / 2),
                           shadedColour({0.8f, 0.4f, 0.2f}, frame_.ambient, glm::vec3(1.0f), 1.0f, 0.0f,
                                        glm::vec3(0.0f), 2.0f)));
}

TEST_F(GlRenderDeviceTest, HitFlashSlotsBrightenTheSurfaceAroundTheirPointOnly) {
    addFrontCamera({0, 0, 0, 1});
    frame_.light.direction = {0, 0, 1};
    // The front face spans x -2 to 2 and y -1.5 to 1.5 at z = -0.5, so the hit point and the far
    // point, about 2.9 units apart, both lie on it.
    DrawItem& shield = addItem(box_, placed({0, 0, 0}, {4, 3, 1}), {0.2f, 0.3f, 0.6f, 1});
    const CameraView camera = frame_.cameras[0];
    const Rect vp{0, 0, kWidth, kHeight};
    const auto pixelOf = [&](const Image& image, glm::vec3 world) {
        const glm::vec3 s = worldToScreen(camera.view, camera.projection, vp, world);
        return colourAt(image, int(s.x), int(s.y));
    };
    const glm::vec3 hit{-1.0f, 0.5f, -0.5f}, far{1.5f, -1.0f, -0.5f};
    // Drawn before any slot exists, this is the baseline that the later pictures are compared
    // with.
    const Image plain = draw();

    EffectSlots& slots = frame_.effects.emplace_back();
    // The fourth component is the flash's strength; below, setting it to 0 turns the flash off
    // although the slot is still counted.
    slots.positions[0] = glm::vec4(hit, 1.0f);
    slots.colours[0] = {1.0f, 0.9f, 0.2f, 1.0f};
    slots.count = 1;
    // An index into frame_.effects, here the set added just above. The item takes part in the
    // flash through this index.
    shield.material.effects = 0;
    const Image flashed = draw();
    EXPECT_GT(pixelOf(flashed, hit).r, pixelOf(plain, hit).r + 0.3f) << "the flash glows in its colour";
    EXPECT_GT(pixelOf(flashed, hit).g, pixelOf(plain, hit).g + 0.3f);
    EXPECT_TRUE(nearColour(pixelOf(flashed, far), glm::vec3(pixelOf(plain, far)))) << "far from the hit";

    slots.positions[0].w = 0.0f;  // faded out
    EXPECT_TRUE(nearColour(pixelOf(draw(), hit), glm::vec3(pixelOf(plain, hit))));
    EXPECT_EQ(capture_.countAtLeast(log::Level::Warn), 0);
}

// One combination of quality tier and camera switch, with the result expected of it. A shadow
// needs both the tier and the camera to allow it.
struct ShadowCase {
    int tier;
    bool cameraShadows;
    bool expectShadow;
};

class GlShadowTest : public GlRenderDeviceTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(GlShadowTest, GroundUnderABoxIsDarkOnlyWhenShadowsAreOn) {
    const ShadowCase c = GetParam();
    ASSERT_TRUE(device_->applyQuality(c.tier));
    CameraView& camera = frame_.cameras.emplace_back(lookAtCamera({0, 6, -6}, {0, 0, 0}, {0, 0, 0, 1}));
    camera.shadows = c.cameraShadows;
    // The light falls straight down, so the shadow lies directly under the box, from -0.5 to 0.5
    // in x and z.
    frame_.light.direction = {0, -1, 0};
    frame_.ambient = glm::vec3(0.2f);
    addItem(plane_, glm::mat4(1.0f), {0.8f, 0.8f, 0.8f, 1});
    // The box fills heights 1 to 2. The sight line from (0, 6, -6) to the origin passes its front
    // edge at height 0.5, so the camera sees the shadowed ground beneath it.
    addItem(box_, placed({0, 1.5f, 0}), {0.8f, 0.2f, 0.2f, 1});

    const Image image = draw();
    const Rect vp{0, 0, kWidth, kHeight};
    const auto ground = [&](glm::vec3 p) {
        const glm::vec3 s = worldToScreen(camera.view, camera.projection, vp, p);
        return colourAt(image, int(s.x), int(s.y));
    };
    const glm::vec3 lit = shadedColour(glm::vec3(0.8f), frame_.ambient, glm::vec3(1.0f), 1.0f);
    // In shadow the direct light counts as 0 and ambient remains, so the ground is dark but not
    // black.
    const glm::vec3 shadowed = shadedColour(glm::vec3(0.8f), frame_.ambient, glm::vec3(1.0f), 0.0f);
    EXPECT_TRUE(nearColour(ground({3, 0, 0}), lit));
    EXPECT_TRUE(nearColour(ground({0, 0, 0}), c.expectShadow ? shadowed : lit, 0.03f));
    EXPECT_TRUE(nearColour(ground({0.2f, 0, -0.2f}), c.expectShadow ? shadowed : lit, 0.03f));
    // The caster count shows that shadow work is skipped when it is off, which the picture alone
    // could not tell.
    EXPECT_EQ(device_->stats().shadowCasters > 0, c.expectShadow);
}

// Tier 1 stays without shadows although its camera asks for them, and tier 3 loses them when the
// camera declines. The suffix keeps the two tier 3 cases apart, since test names have to be
// unique.
INSTANTIATE_TEST_SUITE_P(Tiers, GlShadowTest,
                         ::testing::Values(ShadowCase{2, true, true}, ShadowCase{3, true, true},
                                           ShadowCase{5, true, true}, ShadowCase{1, true, false},
                                           ShadowCase{3, false, false}),
                         [](const ::testing::TestParamInfo<ShadowCase>& p) {
                             return "tier" + std::to_string(p.param.tier) +
                                    (p.param.cameraShadows ? "" : "_cameraOff");
                         });

// Across a shadow's edge, the number of pixels between fully lit and fully shadowed: a hard
// edge has one or two, a filtered one several.
int edgeWidth(const Image& image, int row, float shadowed, float lit) {
    int between = 0;
    for (int x = 0; x < kWidth; ++x) {
        const float v = colourAt(image, x, row).r;
        // The margin of 0.04 at both ends keeps pixels that are merely rounded away from fully lit
        // or fully dark out of the count.
        if (v > shadowed + 0.04f && v < lit - 0.04f) ++between;
    }
    return between;
}

TEST_F(GlRenderDeviceTest, ShadowEdgesAreSoftFromTier3AndHardBelow) {
    // Looking straight down on the edge of a wide caster's shadow, which runs up the screen.
    CameraView& camera = frame_.cameras.emplace_back(lookAtCamera({0, 8, 0.01f}, {0, 0, 0}, {0, 0, 0, 1}));
    // A narrow view of 20 degrees magnifies the edge, so that the filtered transition spans enough
    // pixels to be counted.
    camera.projection = perspective(20.0f, static_cast<float>(kWidth) / kHeight, 0.1f, 100.0f);
    frame_.light.direction = {0, -1, 0};
    // At full strength nothing of the direct light is left in the shadow, which matches the 0 used
    // for the dark reference.
    frame_.light.shadowStrength = 1.0f;
    addItem(plane_, glm::mat4(1.0f), {0.8f, 0.8f, 0.8f, 1});
    // The caster reaches from x = -10 to 0, so under a vertical light its shadow ends at x = 0, in
    // the middle of the row that is measured.
    addItem(box_, placed({-5.0f, 3.0f, 0}, {10.0f, 0.2f, 10.0f}), {0.8f, 0.8f, 0.8f, 1});
    const float lit = shadedColour(glm::vec3(0.8f), frame_.ambient, glm::vec3(1.0f), 1.0f).r;
    const float dark = shadedColour(glm::vec3(0.8f), frame_.ambient, glm::vec3(1.0f), 0.0f).r;

    // The scene is the same for both draws; switching the tier in between is the single change, so
    // the widths can be compared directly.
    ASSERT_TRUE(device_->applyQuality(2));
    const int hard = edgeWidth(draw(), kHeight / 2, dark, lit);
    ASSERT_TRUE(device_->applyQuality(3));
    const int soft = edgeWidth(draw(), kHeight / 2, dark, lit);
    // Relative to the hard edge, because its own width depends on how the shadow map's texels fall
    // on the screen.
    EXPECT_GE(soft, hard + 2) << "hard " << hard << ", soft " << soft;
    EXPECT_LE(soft, 40) << "still an edge, not a blur";
}

TEST_F(GlRenderDeviceTest, InstancedAndSingleDrawsGiveTheSamePicture) {
    CameraView& camera = frame_.cameras.emplace_back(lookAtCamera({0, 0, -12}, {0, 0, 0}, {0, 0, 0, 1}));
    // With shadows off, the draw counts below describe the camera's own view of the items.
    camera.shadows = false;
    frame_.light.direction = {0.3f, -0.5f, 0.8f};
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const glm::vec3 p(x - 4.5f, y - 4.5f, 0.0f);
            const glm::mat4 model =
                glm::rotate(placed(p, glm::vec3(0.6f, 0.6f, 0.3f)), 0.3f * x, glm::vec3(0, 1, 0));
            // Box and sphere alternate like a chessboard, 50 of each, and neighbours differ in
            // colour and rotation. Batching has to gather items that were not submitted together
            // and still give each its own matrix and colour.
            addItem((x + y) % 2 ? box_ : sphere_, model, {x / 9.0f, y / 9.0f, 0.5f, 1});
        }
    }
    const Image instanced = draw();
    // Copied before the next draw, which brings its own numbers.
    const RenderStats a = device_->stats();
    device_->setInstancing(false);
    const Image single = draw();
    const RenderStats b = device_->stats();

    EXPECT_EQ(a.drawCalls, 2);  // one call per mesh
    EXPECT_EQ(a.instancedBatches, 2);
    // One call for each of the 10 * 10 items, against two when instanced. The triangle counts must
    // agree, because the same geometry is drawn either way.
    EXPECT_EQ(b.drawCalls, 100);
    EXPECT_EQ(b.instancedBatches, 0);
    EXPECT_EQ(a.triangles, b.triangles);
    ASSERT_EQ(instanced.rgba.size(), single.rgba.size());
    int different = 0;
    // One step out of 255 is allowed for rounding between the two paths; a larger difference in
    // any channel of any pixel counts.
    for (std::size_t i = 0; i < instanced.rgba.size(); ++i)
        if (std::abs(int(instanced.rgba[i]) - int(single.rgba[i])) > 1) ++different;
    EXPECT_EQ(different, 0);
    // The grid really drew something: the item at grid cell (5, 5) covers its centre's pixel.
    const glm::vec3 cell =
        worldToScreen(camera.view, camera.projection, {0, 0, kWidth, kHeight}, {0.5f, 0.5f, 0});
    // The clear colour is black, so two equally empty pictures would pass the comparison above but
    // fail here.
    EXPECT_FALSE(nearColour(colourAt(instanced, int(cell.x), int(cell.y)), {0, 0, 0}, 0.1f));
}

TEST_F(GlRenderDeviceTest, TransparentItemsBlendFarToNear) {
    addFrontCamera({0, 0, 0, 1});
    const auto add = [&](glm::vec3 p, glm::vec4 colour, bool transparent) {
        // Thin panels two units wide and high, stacked along the view axis so that all three cover
        // the middle pixel.
        DrawItem& item = addItem(box_, placed(p, {2, 2, 0.1f}), colour);
        item.material.unlit = true;
        item.material.transparent = transparent;
    };
    // The near one is submitted first; it must still be blended last.
    add({0, 0, -1}, {1, 0, 0, 0.5f}, true);
    // The panel behind is submitted second. Blended in submission order the result would be (0.25,
    // 0.5, 0.25), so the sample tells the two orders apart.
    add({0, 0, 0}, {0, 1, 0, 0.5f}, true);
    add({0, 0, 3}, {0, 0, 1, 1}, false);
    const Image image = draw();
    // blue, then green at half, then red at half over that.
    EXPECT_TRUE(nearColour(colourAt(image, kWidth / 2, kHeight / 2), {0.5f, 0.25f, 0.25f}));
}

TEST_F(GlRenderDeviceTest, TexturesKeepTheirOrientationFromPixelsAndFromPng) {
    Image pixels;
    pixels.width = 2;
    pixels.height = 2;
    // Rows bottom-up: red, green along the bottom; blue, white along the top.
    pixels.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    TextureOptions options;
    // Nearest sampling without mipmaps turns each of the four texels into a flat block of 50 by 50
    // pixels, so the samples below are exact colours and not mixtures.
    options.nearest = true;
    options.mipmaps = false;
    const TextureHandle direct = device_->createTexture(pixels, options);
    const tests::UniqueTempPath file("render_texture.png");
    const std::string path = file.string();
    std::string error;
    // The same bottom-up rows go out through writePng and come back through loadTexture. Both
    // textures must show the same picture, so the two have to agree on which row comes first.
    ASSERT_TRUE(writePng(path, 2, 2, pixels.rgba.data(), error)) << error;
    const TextureHandle loaded = device_->loadTexture(path, options);
    ASSERT_TRUE(direct);
    ASSERT_TRUE(loaded);

    int x = 40;
    for (TextureHandle texture : {direct, loaded}) {
        UiQuad& quad = frame_.ui.emplace_back();
        quad.rect = {float(x), 100, 100, 100};
        quad.texture = texture;
        const Image image = draw();
        // Removes the quad after it is drawn, so the next picture holds the other texture alone.
        frame_.ui.clear();
        // Offsets of 25 and 75 are the middles of the blocks. The lower row is red and green, the
        // upper one blue and white.
        EXPECT_TRUE(nearColour(colourAt(image, x + 25, 125), {1, 0, 0}));
        EXPECT_TRUE(nearColour(colourAt(image, x + 75, 125), {0, 1, 0}));
        EXPECT_TRUE(nearColour(colourAt(image, x + 25, 175), {0, 0, 1}));
        EXPECT_TRUE(nearColour(colourAt(image, x + 75, 175), {1, 1, 1}));
        EXPECT_TRUE(nearColour(colourAt(image, 5, 5), {0, 0, 0}));  // no camera: a black background
        x += 140;
    }
    // The device lives on for the other tests, so what this one created is given back.
    device_->destroyTexture(direct);
    device_->destroyTexture(loaded);
}

TEST_F(GlRenderDeviceTest, ScreenshotPngIsStoredTopDown) {
    addFrontCamera({0, 0, 0, 1});
    UiQuad& top = frame_.ui.emplace_back();
    // In UI coordinates y grows upwards, so this green quad is in the top left corner and the red
    // one in the bottom left.
    top.rect = {0, kHeight - 20, 20, 20};
    top.colour = {0, 1, 0, 1};
    UiQuad& bottom = frame_.ui.emplace_back();
    bottom.rect = {0, 0, 20, 20};
    bottom.colour = {1, 0, 0, 1};
    const Image image = draw();
    const tests::UniqueTempPath file("render_shot.png");
    const std::string path = file.string();
    std::string error;
    ASSERT_TRUE(writePng(path, image.width, image.height, image.rgba.data(), error)) << error;

    int w = 0, h = 0, n = 0;
    // Reads the file with a separate decoder, which returns the rows in the order they are stored.
    // Asking for 4 channels fixes the stride used below, whatever the file holds.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Row times width plus column, times 4 bytes a pixel: row 5, column 5, well inside the 20
    // pixel quad.
    const unsigned char* firstRow = png + (5 * w + 5) * 4;       // 5 rows from the top
    const unsigned char* lastRow = png + ((h - 6) * w + 5) * 4;  // 5 rows from the bottom
    EXPECT_EQ(firstRow[1], 255);
    EXPECT_EQ(firstRow[0], 0);
    EXPECT_EQ(lastRow[0], 255);
    EXPECT_EQ(lastRow[1], 0);
    // The buffer belongs to the caller and has to go back through stb's own function.
    stbi_image_free(png);
}

TEST_F(GlRenderDeviceTest, TextIsDrawnInsideItsRect) {
    std::string error;
    const std::unique_ptr<FontAtlas> font = FontAtlas::load(kDefaultFontPath, error);
    ASSERT_TRUE(font) << error;
    TextureOptions options;
    options.label = "font atlas";
    options.mipmaps = false;
    const TextureHandle atlas = device_->createTexture(font->image(), options);
    ASSERT_TRUE(atlas);
    addFrontCamera({0, 0, 0, 1});
    const Rect rect{40, 100, 240, 40};
    TextStyle style;
    style.size = 28;
    style.hAlign = HAlign::Centre;
    style.vAlign = VAlign::Middle;
    // The quads are appended straight to the frame's UI list, so no further step is needed before
    // drawing.
    const int quads = font->layout("Hello, World", rect, style, atlas, frame_.ui);
    EXPECT_EQ(quads, 11);  // letters and the comma; spaces draw nothing
    const Image image = draw();
    // All glyphs share one atlas texture and so go out as a single batch.
    EXPECT_EQ(device_->stats().uiBatches, 1);

    long inside = 0, outside = 0;
    double sumX = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The background is black, so pixels with red at half or more are counted as text and
            // faint edge pixels are left out.
            if (image.pixel(x, y)[0] < 128) continue;
            const bool in = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            (in ? inside : outside) += 1;
            sumX += x;
        }
    }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
    // The mean x of the bright pixels. Letters carry different amounts of ink, so it comes near
    // the rect's centre but not exactly onto it, hence the tolerance of 12.
    const double centreX = sumX / double(inside + outside);
    EXPECT_NEAR(centreX, rect.x + rect.width / 2, 12.0);
    device_->destroyTexture(atlas);
}

// The depths of the full-size camera and of the left-half one, with the colours then expected in
// the left and right halves of the picture.
struct CameraOrderCase {
    float depthA, depthB;
    glm::vec3 left, right;
};

class GlCameraOrderTest : public GlRenderDeviceTest, public ::testing::WithParamInterface<CameraOrderCase> {};

TEST_P(GlCameraOrderTest, CamerasDrawByDepthInsideTheirViewports) {
    const CameraOrderCase c = GetParam();
    CameraView& a = addFrontCamera({1, 0, 0, 1});  // whole target, red
    // Set before the second camera is added, because adding to the list may move the first one.
    a.depth = c.depthA;
    CameraView& b = addFrontCamera({0, 1, 0, 1});  // left half, green
    // Viewports are fractions of the target: the left half at full height.
    b.viewport = {0, 0, 0.5f, 1};
    b.depth = c.depthB;
    const Image image = draw();
    EXPECT_TRUE(nearColour(colourAt(image, kWidth / 4, kHeight / 2), c.left));
    EXPECT_TRUE(nearColour(colourAt(image, kWidth * 3 / 4, kHeight / 2), c.right));
    EXPECT_EQ(device_->stats().cameras, 2);
}

// With depths 0 and 1 the half-width camera draws last, giving green on the left and red on the
// right. With 1 and 0 the full-size camera draws last and its clear covers the green, so both
// halves are red.
INSTANTIATE_TEST_SUITE_P(Depths, GlCameraOrderTest,
                         ::testing::Values(CameraOrderCase{0, 1, {0, 1, 0}, {1, 0, 0}},
                                           CameraOrderCase{1, 0, {1, 0, 0}, {1, 0, 0}}),
                         [](const ::testing::TestParamInfo<CameraOrderCase>& p) {
                             return p.param.depthA < p.param.depthB ? std::string("viewportOnTop")
                                                                    : std::string("fullOnTop");
                         });

TEST_F(GlRenderDeviceTest, CullingMaskAndDrawDistanceHideItems) {
    CameraView& camera = addFrontCamera();
    // The far plane at 2000 keeps the distant box inside the view volume, so the tier's draw
    // distance is what removes it.
    camera.projection = perspective(60.0f, float(kWidth) / kHeight, 0.1f, 2000.0f);
    // Clears bit 3 and leaves the others set, so this camera sees each layer but 3.
    camera.cullingMask = ~(1u << 3);
    DrawItem& masked = addItem(box_, glm::mat4(1.0f), {1, 1, 1, 1});
    masked.layer = 3;
    // Its nearest face is at 650, so no part of it comes within the limit.
    addItem(box_, placed({0, 0, 700}, glm::vec3(100.0f)), {1, 1, 1, 1});  // beyond tier 3's 500 m
    addItem(box_, placed({0, 0, -50}), {1, 1, 1, 1});                     // behind the camera
    const Image image = draw();
    EXPECT_TRUE(nearColour(colourAt(image, kWidth / 2, kHeight / 2), {0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(device_->stats().itemsDrawn, 0);
    EXPECT_EQ(device_->stats().itemsCulled, 3);

    // Reached through the list, since the reference taken earlier may have gone stale when two
    // more items were added. On layer 0 the first box passes the mask, while the other two stay
    // culled.
    frame_.items[0].layer = 0;
    draw();
    EXPECT_EQ(device_->stats().itemsDrawn, 1);
}

TEST_F(GlRenderDeviceTest, MissingResourcesAreSkippedWithOneWarningEach) {
    addFrontCamera();
    const MeshHandle gone = device_->createMesh(meshes::box());
    // Destroying the mesh leaves a handle that was once valid, which is a different case from the
    // texture number that was never handed out.
    device_->destroyMesh(gone);
    EXPECT_FALSE(device_->hasMesh(gone));
    addItem(gone, glm::mat4(1.0f), {1, 1, 1, 1});
    DrawItem& badTexture = addItem(box_, glm::mat4(1.0f), {1, 1, 1, 1});
    badTexture.material.texture = TextureHandle{12345};
    // Each frame counts the two bad references again, but over the three frames the log gets two
    // warnings in total, one for each resource.
    for (int i = 0; i < 3; ++i) {
        const Image image = draw();
        EXPECT_EQ(device_->stats().invalidReferences, 2);
        // The item with the bad texture has a valid mesh, yet it is left out too, so the clear
        // colour shows in the middle.
        EXPECT_TRUE(nearColour(colourAt(image, kWidth / 2, kHeight / 2), {0.1f, 0.2f, 0.3f}));
    }
    EXPECT_EQ(capture_.countContaining(log::Level::Warn, "does not exist"), 2);

    // A slot reused by a new mesh does not revive the stale handle.
    const MeshHandle fresh = device_->createMesh(meshes::box());
    // The new handle must differ from the old one even if it takes over the same slot, otherwise
    // the old item would suddenly draw the new mesh.
    EXPECT_NE(fresh, gone);
    EXPECT_FALSE(device_->hasMesh(gone));
    device_->destroyMesh(fresh);
}

TEST_F(GlRenderDeviceTest, InvalidMeshAndTextureDataAreRejectedWithTheirNames) {
    MeshData bad = meshes::box();
    bad.name = "crate";
    // 99 is past the end of the box's vertices. The message has to give the mesh's name, the
    // position of the index and its value.
    bad.indices[7] = 99;
    EXPECT_FALSE(device_->createMesh(bad));
    EXPECT_EQ(capture_.countContaining(log::Level::Error, "mesh 'crate': index 7 (value 99)"), 1);
    Image image;
    image.width = 4;
    image.height = 4;
    // A 4 by 4 image needs 4 * 4 * 4 = 64 bytes, so 10 do not match its stated size.
    image.rgba.resize(10);
    TextureOptions options;
    options.label = "sign";
    EXPECT_FALSE(device_->createTexture(image, options));
    EXPECT_EQ(capture_.countContaining(log::Level::Error, "texture 'sign': 10 bytes"), 1);
    // The errors were intended and have been checked; left in place they would fail TearDown.
    capture_.clear();
}

TEST_F(GlRenderDeviceTest, LinesAndParticlesAreDrawnFacingTheCamera) {
    const CameraView& camera = addFrontCamera({0, 0, 0, 1});
    const glm::vec3 points[] = {{-2, 0, 0}, {2, 0, 0}};
    // Two points make one segment, a band half a unit wide that runs through the middle of the
    // view.
    frame_.addLineStrip(points, 0.5f, {1, 1, 0, 1});
    // Opens the group that the following addParticle calls go into, so it has to come first.
    frame_.beginParticles();
    // Placed one unit above the line, whose band reaches 0.25 up, so the line does not cover the
    // particle's centre.
    frame_.addParticle({{0, 1, 0}, 0.8f, 0.0f, {0, 1, 1, 1}});
    const Image image = draw();
    EXPECT_TRUE(nearColour(colourAt(image, kWidth / 2, kHeight / 2), {1, 1, 0}));
    const glm::vec3 p = worldToScreen(camera.view, camera.projection, {0, 0, kWidth, kHeight}, {0, 1, 0});
    EXPECT_TRUE(nearColour(colourAt(image, int(p.x), int(p.y)), {0, 1, 1}, 0.08f));
    EXPECT_EQ(device_->stats().lineSegments, 1);
    EXPECT_EQ(device_->stats().particlesDrawn, 1);
}

TEST_F(GlRenderDeviceTest, ParticlesOverTheTierBudgetAreDropped) {
    ASSERT_TRUE(device_->applyQuality(0));
    addFrontCamera();
    frame_.beginParticles(TextureHandle{}, true);
    // Taken from the preset and not written as a number, so the test still holds when the tier's
    // budget is changed.
    const int budget = qualityPreset(0).particleBudget;
    // Forty more than the budget: the surplus must appear in the dropped count and must not be
    // drawn.
    for (int i = 0; i < budget + 40; ++i)
        frame_.addParticle({{0, 0, 0}, 0.1f, 0.0f, {1, 1, 1, 0.1f}});
    draw();
    EXPECT_EQ(device_->stats().particlesDrawn, budget);
    EXPECT_EQ(device_->stats().particlesDropped, 40);
}

TEST_F(GlRenderDeviceTest, EveryQualityTierDrawsTheSameScene) {
    for (int tier = 0; tier < kQualityCount; ++tier) {
        SCOPED_TRACE(tier);
        ASSERT_TRUE(device_->applyQuality(tier));
        // The frame keeps its items and cameras between draws, so without this each tier would
        // draw the earlier tiers' scenes as well.
        frame_.clear();
        addFrontCamera();
        frame_.light.direction = {0.6f, 0.0f, 0.8f};
        addItem(box_, glm::mat4(1.0f), {0.5f, 0.8f, 0.3f, 1.0f});
        const Image image = draw();
        EXPECT_EQ(image.width, kWidth);
        EXPECT_TRUE(nearColour(colourAt(image, 2, 2), {0.1f, 0.2f, 0.3f}));
        EXPECT_TRUE(nearColour(colourAt(image, kWidth / 2, kHeight / 2),
                               shadedColour({0.5f, 0.8f, 0.3f}, frame_.ambient, frame_.light.colour, 0.8f)));
        // An upper bound only, since the driver may offer fewer samples than the preset asks for.
        EXPECT_LE(device_->msaaSamples(), qualityPreset(tier).msaaSamples);
    }
    // The tiers run from 0 to 5, so 6 is the first number out of range. The refusal leaves the
    // tier from the last round of the loop active.
    EXPECT_FALSE(device_->applyQuality(6));
    EXPECT_EQ(device_->qualityIndex(), kQualityCount - 1);
    EXPECT_EQ(capture_.countContaining(log::Level::Error, "tier 6 is out of range 0..5"), 1);
    capture_.clear();
}

TEST_F(GlRenderDeviceTest, WindowTracksItsOwnCloseRequestsAndFullscreen) {
    Window& window = *window_;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // An ID that is not this window's. Its close event must be ignored, or closing some other
    // window would end this one.
    close.window.windowID = SDL_GetWindowID(window.sdlWindow()) + 1;  // another window
    window.handleEvent(close);
    EXPECT_FALSE(window.closeRequested());
    close.window.windowID = SDL_GetWindowID(window.sdlWindow());
    window.handleEvent(close);
    EXPECT_TRUE(window.closeRequested());
    // Reset so that the next check shows the effect of the quit event alone. Unlike a close event,
    // quit names no window and counts for this one as well.
    window.clearCloseRequest();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    window.handleEvent(quit);
    EXPECT_TRUE(window.closeRequested());
    window.clearCloseRequest();

    EXPECT_TRUE(window.setFullscreen(true));
    EXPECT_TRUE(window.isFullscreen());
    // The result reports that the switch worked, not the new state: it is true here although the
    // window has just left fullscreen.
    EXPECT_TRUE(window.toggleFullscreen());
    EXPECT_FALSE(window.isFullscreen());
    EXPECT_FALSE(window.vsync());  // the test window asked for none
}

TEST_F(GlRenderDeviceTest, TargetFollowsAWindowResize) {
    SDL_SetWindowSize(window_->sdlWindow(), 200, 100);
    // The resize reaches the window object as an event, so the queue is filled here and then
    // drained through handleEvent.
    SDL_PumpEvents();
    for (SDL_Event e; SDL_PollEvent(&e);)
        window_->handleEvent(e);
    EXPECT_EQ(device_->targetSize(), glm::ivec2(200, 100));
    EXPECT_EQ(window_->drawableSize(), glm::ivec2(200, 100));
    // Reading the flag also clears it, so one resize is reported once.
    EXPECT_TRUE(window_->takeResized());
    EXPECT_FALSE(window_->takeResized());
    addFrontCamera({0, 0, 1, 1});
    Image image = draw();
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 100);
    // The last pixel of the new size. A target or viewport still at the old size would not place
    // the clear colour's corner here.
    EXPECT_TRUE(nearColour(colourAt(image, 199, 99), {0, 0, 1}));

    // Puts the shared window back to its usual size, because the other tests compute their sample
    // positions from kWidth and kHeight.
    SDL_SetWindowSize(window_->sdlWindow(), kWidth, kHeight);
    SDL_PumpEvents();
    for (SDL_Event e; SDL_PollEvent(&e);)
        window_->handleEvent(e);
    image = draw();
    EXPECT_EQ(image.width, kWidth);
}

}  // namespace
}  // namespace engine::render

// Mesa's GL dispatch library keeps strings until exit; name it for LeakSanitizer next to the
// project's suppression file (which covers the other driver libraries).
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer's runtime finds this function by its exact name, which is why it has C linkage
    // and stands outside the namespaces. Each line of the string is one pattern, and a leak whose
    // stack touches a matching module is not reported.
    return "leak:libglapi\n";
}
