/*
 * Collects level geometry for navigation as one flat list of x, y, z floats and one list of vertex
 * indices, three per triangle, and builds the outlines of marked areas. Each method that adds
 * triangles shifts its indices by the vertices already stored, so pieces can be appended in any
 * order. Winding matters, as it decides which way a face points.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <array>

namespace engine::nav {

// Outlines are in the ground plane, with z as the second coordinate. From (0, 0, 0) to (10, 0, 0)
// at width 2 the corners are (0, -1), (10, -1), (10, 1) and (0, 1). If the ends coincide, the
// direction falls back to +x to avoid dividing by zero.
NavArea NavArea::strip(const glm::vec3& a, const glm::vec3& b, float width, AreaType type, float halfHeight) {
    const glm::vec2 from(a.x, a.z);
    const glm::vec2 to(b.x, b.z);
    glm::vec2 along = to - from;
    const float length = glm::length(along);
    along = length > 1e-6f ? along / length : glm::vec2(1.0f, 0.0f);
    const glm::vec2 side = glm::vec2(-along.y, along.x) * (width * 0.5f);
    NavArea area;
    area.outline = {from - side, to - side, to + side, from + side};
    area.minY = std::min(a.y, b.y) - halfHeight;
    area.maxY = std::max(a.y, b.y) + halfHeight;
    area.type = type;
    return area;
}

// The corners are not sorted, so min must be the lower one on each axis.
NavArea NavArea::rect(const glm::vec3& min, const glm::vec3& max, AreaType type) {
    NavArea area;
    area.outline = {{min.x, min.z}, {max.x, min.z}, {max.x, max.z}, {min.x, max.z}};
    area.minY = min.y;
    area.maxY = max.y;
    area.type = type;
    return area;
}

int NavGeometry::addVertex(const glm::vec3& v) {
    const int index = static_cast<int>(vertices_.size() / 3);
    vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    return index;
}

void NavGeometry::addBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation) {
    const glm::vec3 h = size * 0.5f;
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side of one axis: corner 5 is +x, -y, +z.
        const glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corners[static_cast<std::size_t>(i)] = center + rotation * local;
    }
    // Each face as two triangles over corner indices; the winding is fixed below so that every face
    // faces out (the top then reads as walkable, the bottom as not).
    static constexpr std::array<std::array<int, 4>, 6> kFaces{{
        {0, 1, 3, 2},
        {4, 5, 7, 6},
        {0, 1, 5, 4},
        {2, 3, 7, 6},
        {0, 2, 6, 4},
        {1, 3, 7, 5},
    }};
    // Taken before the corners are added; with 8 vertices already stored, corner 3 becomes index
    // 11.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const glm::vec3& c : corners)
        addVertex(c);
    for (const auto& f : kFaces) {
        const std::array<std::array<int, 3>, 2> tris{{{f[0], f[1], f[2]}, {f[0], f[2], f[3]}}};
        for (auto t : tris) {
            const glm::vec3& a = corners[static_cast<std::size_t>(t[0])];
            const glm::vec3& b = corners[static_cast<std::size_t>(t[1])];
            const glm::vec3& c = corners[static_cast<std::size_t>(t[2])];
            const glm::vec3 outward = (a + b + c) / 3.0f - center;
            // A normal pointing towards the centre means the triangle is wound inwards, and
            // swapping two indices turns it round.
            if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(t[1], t[2]);
            triangles_.insert(triangles_.end(), {base + t[0], base + t[1], base + t[2]});
        }
    }
}

// Indices count from the start of the given vertices, and their winding is kept.
void NavGeometry::addTriangles(const std::vector<glm::vec3>& vertices,
                               const std::vector<std::uint32_t>& indices) {
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const glm::vec3& v : vertices)
        addVertex(v);
    for (std::uint32_t i : indices)
        triangles_.push_back(base + static_cast<int>(i));
}

// The y of min and max is world z. With min below max, this corner order makes both triangles face
// up.
void NavGeometry::addGround(const glm::vec2& min, const glm::vec2& max, float y) {
    const int a = addVertex({min.x, y, min.y});
    const int b = addVertex({min.x, y, max.y});
    const int c = addVertex({max.x, y, max.y});
    const int d = addVertex({max.x, y, min.y});
    triangles_.insert(triangles_.end(), {a, b, c, a, c, d});
}

void NavGeometry::bounds(glm::vec3& min, glm::vec3& max) const {
    if (vertices_.empty()) {
        min = max = glm::vec3(0.0f);
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box.
    min = glm::vec3(vertices_[0], vertices_[1], vertices_[2]);
    max = min;
    for (std::size_t i = 0; i < vertices_.size(); i += 3) {
        const glm::vec3 v(vertices_[i], vertices_[i + 1], vertices_[i + 2]);
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

}  // namespace engine::nav
