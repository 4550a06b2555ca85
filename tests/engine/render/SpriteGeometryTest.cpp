/*
 * Checks how line strips, UI quads and particles are expanded into plain triangle lists for
 * drawing. Each append function adds six vertices per quad to the end of the caller's vector, and
 * strips also return how many segments they added. The expected corners are worked out by hand,
 * which fixes vertex order, rotation direction and texture coordinates.
 */
#include "engine/render/SpriteGeometry.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace engine::render {
namespace {

TEST(SpriteGeometry, LineRibbonFacesTheCameraWithInterpolatedWidthAndColour) {
    FrameDescription frame;
    const glm::vec3 points[] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    LineStrip& strip = frame.addLineStrip(points, 1.0f, {1, 0, 0, 1});
    strip.endWidth = 0.2f;
    strip.endColour = {0, 0, 1, 0};
    std::vector<SpriteVertex> out;
    // Seen from above, the ribbon spreads along z.
    EXPECT_EQ(appendLineStrip(frame, frame.lines[0], {2, 10, 0}, out), 2);
    // Three points make two segments, each with two triangles of three vertices.
    ASSERT_EQ(out.size(), 12u);
    float minZ = 1e9f, maxZ = -1e9f;
    for (const SpriteVertex& v : out) {
        EXPECT_FLOAT_EQ(v.position.y, 0.0f);
        if (v.position.x == 0.0f) {
            minZ = std::min(minZ, v.position.z);
            maxZ = std::max(maxZ, v.position.z);
            EXPECT_EQ(v.colour, glm::vec4(1, 0, 0, 1));
        }
        if (v.position.x == 4.0f) {
            // The width is measured across the whole ribbon, so an end width of 0.2 puts the edges
            // 0.1 either side of the line.
            EXPECT_NEAR(std::abs(v.position.z), 0.1f, 1e-6f);
            EXPECT_EQ(v.colour, glm::vec4(0, 0, 1, 0));
            EXPECT_FLOAT_EQ(v.uv.x, 1.0f);
        }
        if (v.position.x == 2.0f) {
            EXPECT_NEAR(std::abs(v.position.z), 0.3f, 1e-6f);  // halfway: width 0.6
        }
    }
    EXPECT_FLOAT_EQ(minZ, -0.5f);
    EXPECT_FLOAT_EQ(maxZ, 0.5f);
}

TEST(SpriteGeometry, LoopsCloseAndBadStripsAddNothing) {
    FrameDescription frame;
    const glm::vec3 square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    frame.addLineStrip(square, 0.1f, glm::vec4(1)).loop = true;
    frame.addLineStrip(std::span<const glm::vec3>(square, 1), 0.1f, glm::vec4(1));
    LineStrip outside;
    // The range starts inside the frame's points but ends at 3 + 5 = 8, while the frame holds only
    // 4 + 1 = 5. Testing the start alone would not catch it.
    outside.firstPoint = 3;
    outside.pointCount = 5;
    std::vector<SpriteVertex> out;
    // The loop adds a segment from the last point back to the first: 4 segments, 24 vertices.
    EXPECT_EQ(appendLineStrip(frame, frame.lines[0], {0.5f, 0.5f, -5}, out), 4);
    EXPECT_EQ(out.size(), 24u);
    EXPECT_EQ(appendLineStrip(frame, frame.lines[1], {0, 0, -5}, out), 0);
    EXPECT_FALSE(lineStripInRange(frame, outside));
    EXPECT_EQ(appendLineStrip(frame, outside, {0, 0, -5}, out), 0);
    EXPECT_EQ(out.size(), 24u);
}

TEST(SpriteGeometry, UiQuadRotatesAboutItsPivot) {
    UiQuad quad;
    quad.rect = {10, 20, 40, 20};
    quad.pivot = {0, 0};
    quad.rotation = 90;
    quad.uv = {0.25f, 0.5f, 0.5f, 0.25f};
    std::vector<SpriteVertex> out;
    appendUiQuad(quad, out);
    ASSERT_EQ(out.size(), 6u);
    // Counter-clockwise about the lower-left corner: the right edge swings up.
    const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(out[0].position, {10, 20, 0}));
    EXPECT_TRUE(near(out[1].position, {10, 60, 0}));  // (50, 20) turned
    // The far corner (50, 40) lies (40, 20) from the pivot. A quarter turn makes that (-20, 40),
    // which lands at (-10, 60).
    EXPECT_TRUE(near(out[2].position, {-10, 60, 0}));
    EXPECT_EQ(out[0].uv, glm::vec2(0.25f, 0.5f));
    // The uv rectangle is an origin and a size, so the far corner is 0.25 + 0.5 and 0.5 + 0.25.
    // Rotation moves positions but leaves uvs with their corners.
    EXPECT_EQ(out[2].uv, glm::vec2(0.75f, 0.75f));
}

TEST(SpriteGeometry, ParticleIsASquareOfItsSizeInTheCameraPlane) {
    std::vector<SpriteVertex> out;
    appendParticle({{1, 2, 3}, 2.0f, 0.0f, {1, 1, 1, 1}}, {1, 0, 0}, {0, 1, 0}, out);
    ASSERT_EQ(out.size(), 6u);
    // Size is the full side length: a size of 2 reaches 1 either way from the centre (1, 2, 3).
    EXPECT_EQ(out[0].position, glm::vec3(0, 1, 3));
    EXPECT_EQ(out[2].position, glm::vec3(2, 3, 3));
    out.clear();
    appendParticle({{0, 0, 0}, 2.0f, 45.0f, {1, 1, 1, 1}}, {1, 0, 0}, {0, 1, 0}, out);
    // The corner (-1, -1) turned counter-clockwise by 45 degrees lands at (0, -1.414). Turned the
    // other way it would land on the x axis.
    EXPECT_NEAR(out[0].position.y, -std::sqrt(2.0f), 1e-5f);  // a diamond
    EXPECT_NEAR(out[0].position.x, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine::render
