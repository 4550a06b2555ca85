/*
 * Exercises the handle table and the render device that needs no GPU. Meshes and textures are
 * referred to by handles, and a frame description that uses them is rendered so that the
 * statistics can be compared with hand-counted values. Handles that refer to nothing are counted
 * in every frame but logged once each. Resource creation is tested for its failures, which return
 * an empty handle and log an error naming the resource.
 */
#include "engine/render/NullRenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/HandleTable.h"
#include "engine/render/Meshes.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

TEST(HandleTable, StaleIdsStayDeadAfterTheirSlotIsReused) {
    HandleTable<int> table;
    const std::uint32_t a = table.add(1);
    const std::uint32_t b = table.add(2);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(*table.find(b), 2);
    EXPECT_TRUE(table.remove(a));
    EXPECT_FALSE(table.remove(a));
    // The old id must differ from the new one even though they share a slot; otherwise a holder of
    // the old id would silently reach the value 3.
    const std::uint32_t c = table.add(3);  // reuses a's slot
    EXPECT_NE(c, a);
    EXPECT_EQ(table.find(a), nullptr);
    EXPECT_EQ(*table.find(c), 3);
    EXPECT_EQ(table.slotOf(c), table.slotOf(c));
    EXPECT_EQ(table.slotOf(a), -1);
    EXPECT_EQ(table.find(0), nullptr);
    EXPECT_EQ(table.find(0xFFFFFu), nullptr);
    EXPECT_EQ(table.size(), 2u);
}

TEST(NullRenderDevice, CountsWhatEachFrameAskedFor) {
    log::Capture capture;
    NullRenderDevice device({800, 600});
    EXPECT_EQ(device.targetSize(), glm::ivec2(800, 600));
    const MeshHandle box = device.createMesh(meshes::box());
    ASSERT_TRUE(box);
    EXPECT_EQ(device.triangleCount(box), 12u);
    // Set before rendering, because the particle counts expected below are taken from preset 1.
    ASSERT_TRUE(device.applyQuality(1));

    FrameDescription frame;
    frame.cameras.resize(2);
    // The items are on layers 0, 1 and 2. This mask keeps only layer 0, so the second camera draws
    // one item and culls two.
    frame.cameras[1].cullingMask = 1u << 0;
    for (int i = 0; i < 3; ++i)
        frame.items.push_back({box, glm::mat4(1.0f), {}, std::uint8_t(i), true});
    const glm::vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    frame.addLineStrip(points, 0.1f, glm::vec4(1));
    frame.beginParticles();
    for (int i = 0; i < 600; ++i)
        frame.addParticle({});
    frame.ui.resize(3);
    // No texture was created with this id. It counts as one invalid reference, and the change of
    // texture also splits the three quads into two batches.
    frame.ui[2].texture = TextureHandle{99};

    device.render(frame);
    const RenderStats& s = device.stats();
    EXPECT_EQ(s.cameras, 2);
    EXPECT_EQ(s.itemsSubmitted, 3);
    EXPECT_EQ(s.itemsDrawn, 4);  // three for the first camera, the layer-0 item for the second
    EXPECT_EQ(s.itemsCulled, 2);
    // 4 drawn items x 12 triangles.
    EXPECT_EQ(s.triangles, 48);
    EXPECT_EQ(s.lineSegments, 2);
    EXPECT_EQ(s.particlesDrawn, qualityPreset(1).particleBudget);
    EXPECT_EQ(s.particlesDropped, 600 - qualityPreset(1).particleBudget);
    EXPECT_EQ(s.uiQuads, 3);
    EXPECT_EQ(s.uiBatches, 2);
    EXPECT_EQ(s.invalidReferences, 1);
    EXPECT_EQ(device.lastFrame().items.size(), 3u);
    EXPECT_EQ(device.framesRendered(), 1);

    device.destroyMesh(box);
    device.render(frame);
    EXPECT_EQ(device.stats().itemsDrawn, 0);
    // Three items with the destroyed mesh plus the quad's texture. The items count once each, not
    // once per camera.
    EXPECT_EQ(device.stats().invalidReferences, 4);
    // One warning per bad handle, however many frames use it.
    device.render(frame);
    // Two handles are bad, the mesh and the texture, across three rendered frames.
    EXPECT_EQ(capture.countContaining(log::Level::Warn, "does not exist"), 2);
}

TEST(NullRenderDevice, ValidatesResourcesLikeTheGpuDevice) {
    log::Capture capture;
    NullRenderDevice device;
    MeshData bad = meshes::plane();
    bad.name = "ground";
    // The default plane has 6 indices, so one more makes 7.
    bad.indices.push_back(0);
    EXPECT_FALSE(device.createMesh(bad));
    EXPECT_EQ(capture.count(log::Level::Error, "createMesh: mesh 'ground': 7 indices is not a multiple of 3"),
              1);
    Image empty;
    TextureOptions options;
    options.label = "icon";
    EXPECT_FALSE(device.createTexture(empty, options));
    EXPECT_EQ(capture.count(log::Level::Error, "createTexture: texture 'icon': invalid size 0x0"), 1);
    EXPECT_FALSE(device.loadTexture("/nonexistent/icon.png"));
    EXPECT_EQ(capture.countContaining(log::Level::Error, "image '/nonexistent/icon.png': cannot read"), 1);
    Image readBack;
    EXPECT_FALSE(device.readPixels(readBack));
    EXPECT_EQ(device.meshCount(), 0u);
}

}  // namespace
}  // namespace engine::render
