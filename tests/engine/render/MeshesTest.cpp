/*
 * Runs the mesh generators through geometric checks that hold for any shape, then tests validation
 * and normal computation on meshes built from the box. Each parameterised case supplies a
 * generator, its expected half size and whether the surface is closed. One test examines vertices
 * and triangles directly, while the other first merges coincident vertices so that it can reason
 * about shared edges. The remaining tests pin down exact counts and the exact message for each
 * kind of invalid mesh.
 */
#include "engine/render/MeshData.h"
#include "engine/render/Meshes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

namespace engine::render {
namespace {

// The make function is called afresh in each test, so no test sees a mesh altered by another. The
// closed flag selects two things: whether faces are tested against the centre, and whether 0 or 12
// border edges are expected.
struct ShapeCase {
    std::string name;
    std::function<MeshData()> make;
    bool closed;
    glm::vec3 halfExtent;  // expected bounding box half size
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Welds positions (generators duplicate vertices along seams and hard edges) into ids.
std::vector<int> weld(const MeshData& m) {
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<int> out;
    for (const glm::vec3& p : m.positions) {
        // Coordinates are rounded to steps of 0.0001 before comparison, so 0.5 and 0.500001 both
        // become 5000. Without this, tiny differences in sine and cosine results would keep seam
        // vertices apart and make closed shapes look open.
        const auto key =
            std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
        // The map size is read before the insertion, so new positions get ids 0, 1, 2 and so on.
        // For a position already seen, emplace inserts nothing and returns the entry with the
        // earlier id.
        out.push_back(ids.emplace(key, static_cast<int>(ids.size())).first->second);
    }
    return out;
}

TEST_P(ShapeTest, IsValidWithUnitNormalsOutwardFacesAndExpectedSize) {
    const ShapeCase& c = GetParam();
    const MeshData m = c.make();
    // This has to be an assertion that stops the test, because the loops below index positions,
    // normals and uvs without bounds checks.
    ASSERT_EQ(validateMeshData(m), "");
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-5f) << "normal " << i;
        EXPECT_GE(m.uvs[i].x, 0.0f);
        EXPECT_LE(m.uvs[i].x, 1.0f);
        EXPECT_GE(m.uvs[i].y, 0.0f);
        EXPECT_LE(m.uvs[i].y, 1.0f);
    }
    // The box starts inside out, so the first position replaces both corners whatever its value.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(hi[a], c.halfExtent[a], 1e-4f) << "axis " << a;
        EXPECT_NEAR(lo[a], -c.halfExtent[a], 1e-4f) << "axis " << a;
    }
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 &a = m.positions[m.indices[t]], &b = m.positions[m.indices[t + 1]],
                        &d = m.positions[m.indices[t + 2]];
        // The cross product's length is twice the triangle's area, so zero means collapsed or
        // collinear corners. Its direction follows the winding, which the two dot products below
        // rely on.
        const glm::vec3 face = glm::cross(b - a, d - a);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
        // Winding agrees with the normals, and for these convex shapes the face points away from the centre.
        const glm::vec3 n =
            m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
        EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3;
        // The plane is skipped because its centre lies in its own surface: the dot product would
        // be zero for every triangle.
        if (c.closed) {
            EXPECT_GT(glm::dot(face, (a + b + d) / 3.0f), 0.0f) << "triangle " << t / 3;
        }
    }
}

TEST_P(ShapeTest, InnerEdgesAreSharedByTwoOppositeTrianglesAndOnlyOpenShapesHaveBorders) {
    const ShapeCase& c = GetParam();
    const MeshData m = c.make();
    const std::vector<int> id = weld(m);
    // Counts each edge with its direction. Two neighbours wound the same way cross their common
    // edge in opposite directions, so one gives (3, 7) and the other (7, 3). A count of 2 for one
    // direction means a flipped or duplicated triangle.
    std::map<std::pair<int, int>, int> directed;
    for (std::size_t t = 0; t < m.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            ++directed[{id[m.indices[t + k]], id[m.indices[t + (k + 1) % 3]]}];
    int borders = 0;
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second << " used twice the same way";
        // An edge whose reverse is missing belongs to one triangle only, which makes it part of
        // the rim.
        if (directed.find({edge.second, edge.first}) == directed.end()) ++borders;
    }
    // The 3 x 3 plane's rim has 12 edges; closed shapes have none.
    EXPECT_EQ(borders, c.closed ? 0 : 12);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"box",
                  [] {
                      return meshes::box({2, 1, 3});
                  },
                  true,
                  {1, 0.5f, 1.5f}},
        ShapeCase{"sphere", [] { return meshes::sphere(0.5f, 16, 12); }, true, {0.5f, 0.5f, 0.5f}},
        ShapeCase{"cylinder", [] { return meshes::cylinder(0.5f, 2, 16); }, true, {0.5f, 1, 0.5f}},
        ShapeCase{"capsule", [] { return meshes::capsule(0.5f, 3, 16, 6); }, true, {0.5f, 1.5f, 0.5f}},
        ShapeCase{"cone", [] { return meshes::cone(1, 2, 16); }, true, {1, 1, 1}},
        ShapeCase{"plane", [] { return meshes::plane(4, 6, 3); }, false, {2, 0, 3}}),
    [](const ::testing::TestParamInfo<ShapeCase>& shape) { return shape.param.name; });

TEST(Meshes, CountsFollowTheirParameters) {
    const MeshData box = meshes::box();
    // Six faces with four corners of their own give 24 positions, and two triangles per face give
    // 36 indices. The plane with 4 divisions has 5 x 5 positions.
    EXPECT_EQ(box.positions.size(), 24u);
    EXPECT_EQ(box.indices.size(), 36u);
    const MeshData plane = meshes::plane(1, 1, 4);
    EXPECT_EQ(plane.positions.size(), 25u);
    EXPECT_EQ(plane.indices.size(), 4u * 4u * 6u);
    // Pole rows lose their degenerate triangles: 2 * segments * (rings - 1).
    EXPECT_EQ(meshes::sphere(1, 10, 6).indices.size() / 3, 2u * 10u * 5u);
    // A capsule shorter than its diameter becomes a sphere of that radius.
    const MeshBounds b = computeBounds(meshes::capsule(0.5f, 0.2f, 12, 4));
    EXPECT_NEAR(b.radius, 0.5f, 1e-4f);
}

TEST(MeshData, ValidationNamesTheMeshAndTheFault) {
    struct Case {
        std::function<void(MeshData&)> spoil;
        std::string expected;
    };
    // Each entry breaks one thing in a valid box of 24 positions and 36 indices. Index value 24 is
    // the smallest one out of range, since valid values run from 0 to 23.
    const Case cases[] = {
        {[](MeshData& m) { m.positions.clear(); }, "mesh 'crate': has no positions"},
        {[](MeshData& m) { m.indices.pop_back(); }, "mesh 'crate': 35 indices is not a multiple of 3"},
        {[](MeshData& m) { m.indices[4] = 24; },
         "mesh 'crate': index 4 (value 24) is out of range for 24 positions"},
        {[](MeshData& m) { m.normals.pop_back(); }, "mesh 'crate': 23 normals for 24 positions"},
        {[](MeshData& m) { m.uvs.resize(3); }, "mesh 'crate': 3 uvs for 24 positions"},
        {[](MeshData& m) { m.positions[5].y = std::nanf(""); }, "mesh 'crate': position 5 is not finite"},
        {[](MeshData& m) { m.indices.clear(); }, "mesh 'crate': has no indices"},
    };
    for (const Case& c : cases) {
        // A new box is made for each case so that faults do not pile up and hide the one under
        // test.
        MeshData m = meshes::box();
        m.name = "crate";
        c.spoil(m);
        EXPECT_EQ(validateMeshData(m), c.expected);
    }
}

TEST(MeshData, ComputedNormalsMatchTheGeneratorsFlatFaces) {
    MeshData m = meshes::box({1, 2, 3});
    // Copied first because computeNormals overwrites the normals in the mesh.
    const std::vector<glm::vec3> expected = m.normals;
    computeNormals(m);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(m.normals[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(m.normals[i].y, expected[i].y, 1e-5f);
        EXPECT_NEAR(m.normals[i].z, expected[i].z, 1e-5f);
    }
}

}  // namespace
}  // namespace engine::render
