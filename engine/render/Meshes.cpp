/*
 * Generates simple solids and a flat grid, centred on the origin, with normals and uvs. Round
 * shapes describe their profile as rows from top to bottom, which addRevolution sweeps around the
 * y axis; the box and the plane lay out their own quads. All triangles end up in addTriangle,
 * which reads the vertex normals to choose the winding, so vertices must be added, with correct
 * outward normals, before the triangles that use them. Helpers append to the mesh, which lets a
 * side surface and its caps share one MeshData.
 */
#include "engine/render/Meshes.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::render::meshes {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// Grows the three vertex arrays together, so they stay equally long and the returned index is
// valid in each. `n` may have any length except zero, which cannot be normalised.
std::uint32_t addVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Adds a triangle unless it is degenerate, wound so that its face normal agrees with the vertex
// normals. Generators can then list corners in any order without winding mistakes.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The squared length of the cross product is (2 * area)^2, so this drops triangles with an
    // area below about 5e-7. Surfaces rely on it where a row shrinks to a point, as at a pole.
    if (glm::dot(face, face) < 1e-12f) return;
    // Swapping two corners reverses the face normal. Summing the three vertex normals compares the
    // face with their average direction, which matters on curved surfaces where they differ.
    if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must follow the outline in either direction, because the quad is split along a-c. If
// one half is degenerate the other is still added, so a quad with two coinciding neighbours
// becomes a single triangle.
void addQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

// A flat disc cap at height y facing `up` (+1 or -1).
void addCap(MeshData& m, float radius, float y, float up, int segments) {
    const glm::vec3 n(0.0f, up, 0.0f);
    const std::uint32_t centre = addVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
    // The last rim vertex repeats the first, so the triangle loop needs no wrap-around: 8 segments
    // give 1 centre, 9 rim vertices and 8 triangles.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        addVertex(m, {radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    // The same corner order serves both cap directions, since addTriangle flips it to match `up`.
    for (int i = 0; i < segments; ++i)
        addTriangle(m, centre, first + i, first + i + 1);
}

// Rows of a surface of revolution: for each row, a radius, a height and the normal's (radial, y) parts.
struct Ring {
    // The radial part is spread over x and z by the column's angle, and `v` is shared by the whole
    // row.
    float radius, y, normalRadial, normalY, v;
};

void addRevolution(MeshData& m, const Ring* rings, int count, int segments) {
    const std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
    // One column more than there are segments: the first and last lie at the same place but carry
    // u = 0 and u = 1, so the texture does not run backwards across the seam.
    const int columns = segments + 1;
    for (int r = 0; r < count; ++r) {
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(kTwoPi * u), s = std::sin(kTwoPi * u);
            const Ring& ring = rings[r];
            addVertex(m, {ring.radius * c, ring.y, ring.radius * s},
                      {ring.normalRadial * c, ring.normalY, ring.normalRadial * s}, {u, ring.v});
        }
    }
    for (int r = 0; r + 1 < count; ++r) {
        for (int i = 0; i < segments; ++i) {
            // `first` skips vertices already in the mesh. With 8 segments a row has 9 columns, so
            // r = 1, i = 2 gives a = first + 11, b = first + 12, c = first + 20 and d = first +
            // 21.
            const std::uint32_t a = first + r * columns + i, b = a + 1;
            const std::uint32_t c = a + columns, d = c + 1;
            // d comes before c to go round the outline rather than cross it.
            addQuad(m, a, b, d, c);
        }
    }
}

}  // namespace

// Each face has its own four vertices, 24 in total, because a corner shared between faces could
// hold only one normal and the edges would shade as if rounded.
MeshData box(const glm::vec3& size) {
    MeshData m;
    m.name = "box";
    const glm::vec3 h = size * 0.5f;
    // Each face: normal axis and the two axes spanning it.
    const glm::vec3 axes[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : axes) {
        const glm::vec3 n = f[0], r = f[1], u = f[2];
        // The componentwise product keeps only the half size along the normal. For size (2, 4, 6)
        // the +x face has c = (1, 0, 0), dr = (0, 0, 3) and du = (0, 2, 0).
        const glm::vec3 c = n * h;
        const glm::vec3 dr = r * h, du = u * h;
        const std::uint32_t a = addVertex(m, c - dr - du, n, {0, 0});
        const std::uint32_t b = addVertex(m, c + dr - du, n, {1, 0});
        const std::uint32_t cc = addVertex(m, c + dr + du, n, {1, 1});
        const std::uint32_t d = addVertex(m, c - dr + du, n, {0, 1});
        addQuad(m, a, b, cc, d);
    }
    return m;
}

MeshData sphere(float radius, int segments, int rings) {
    // The smallest result, 3 segments and 2 rings, is two three-sided pyramids joined at the
    // equator.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshData m;
    m.name = "sphere";
    std::vector<Ring> rows;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = glm::pi<float>() * t;  // 0 at the top pole
        const float s = std::sin(phi), c = std::cos(phi);
        // On a sphere the normal is the direction from the centre, so the sine and cosine that
        // place the row also serve as its normal. With 2 rings the middle row has radius `radius`,
        // y = 0 and v = 0.5.
        rows.push_back({radius * s, radius * c, s, c, 1.0f - t});
    }
    addRevolution(m, rows.data(), static_cast<int>(rows.size()), segments);
    return m;
}

MeshData cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    m.name = "cylinder";
    const float h = height * 0.5f;
    // The side normals are purely radial. The caps add their own rim vertices with vertical
    // normals, which keeps the edge sharp.
    const Ring rows[2] = {{radius, h, 1, 0, 1}, {radius, -h, 1, 0, 0}};
    addRevolution(m, rows, 2, segments);
    addCap(m, radius, h, 1.0f, segments);
    addCap(m, radius, -h, -1.0f, segments);
    return m;
}

MeshData capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // `height` includes both hemispheres, so it cannot be less than the diameter. The clamp keeps
    // `half` from going negative; at the limit the shape is a sphere.
    height = std::max(height, 2.0f * radius);
    MeshData m;
    m.name = "capsule";
    const float half = height * 0.5f - radius;  // half length of the straight part
    std::vector<Ring> rows;
    // Upper hemisphere from the pole to the equator, then the lower one from its equator to the pole.
    for (int hemi = 0; hemi < 2; ++hemi) {
        for (int r = 0; r <= rings; ++r) {
            // t runs from 0 to 0.5 in the upper half and from 0.5 to 1 in the lower, so the
            // equator occurs twice, at +half and -half. The quads between those two rows form the
            // straight wall.
            const float t = static_cast<float>(hemi * rings + r) / static_cast<float>(2 * rings);
            const float phi = glm::pi<float>() * t;
            const float s = std::sin(phi), c = std::cos(phi);
            const float y = radius * c + (hemi == 0 ? half : -half);
            // v follows the height linearly. With radius 1 and height 4, `half` is 1 and the
            // equators at y = 1 and -1 get v = 0.75 and 0.25.
            rows.push_back({radius * s, y, s, c, 0.5f + y / height});
        }
    }
    addRevolution(m, rows.data(), static_cast<int>(rows.size()), segments);
    return m;
}

MeshData cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshData m;
    m.name = "cone";
    const float h = height * 0.5f;
    // The side normal is perpendicular to the slant line from the rim to the apex.
    const glm::vec2 n = glm::normalize(glm::vec2(height, radius));
    // Radius 3 and height 4 give the normal (0.8, 0.6), perpendicular to the slant (3, -4). The
    // apex is a full row of coinciding vertices, so each column keeps its own side normal there.
    const Ring rows[2] = {{0.0f, h, n.x, n.y, 1}, {radius, -h, n.x, n.y, 0}};
    addRevolution(m, rows, 2, segments);
    addCap(m, radius, -h, -1.0f, segments);
    return m;
}

MeshData plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    MeshData m;
    m.name = "plane";
    const int columns = subdivisions + 1;
    for (int z = 0; z <= subdivisions; ++z) {
        for (int x = 0; x <= subdivisions; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(subdivisions);
            const float v = static_cast<float>(z) / static_cast<float>(subdivisions);
            addVertex(m, {(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    }
    for (int z = 0; z < subdivisions; ++z) {
        for (int x = 0; x < subdivisions; ++x) {
            // With 2 subdivisions there are 3 columns, so the cell x = 1, z = 1 has a = 4 and the
            // outline 4, 5, 8, 7.
            const std::uint32_t a = z * columns + x;
            addQuad(m, a, a + 1, a + 1 + columns, a + columns);
        }
    }
    return m;
}

}  // namespace engine::render::meshes
