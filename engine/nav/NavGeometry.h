#pragma once
// What a navigation mesh is built from: world-space triangles of the static colliders, and the areas
// (road, crossings, pavements) a caller marks over them.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/nav/NavAgent.h"

namespace engine::nav {

/// A convex polygon on the ground plane (xz, any winding) between two heights, marked as `type`.
/// Later areas win where they overlap: list crossings after the road they cross.
struct NavArea {
    std::vector<glm::vec2> outline;
    float minY = -1.0f;
    float maxY = 3.0f;
    AreaType type = AreaType::Ground;

    /// A strip of `width` centred on the segment a-b (world xz of the two points), at a-b's height
    /// +-`halfHeight`.
    static NavArea strip(const glm::vec3& a, const glm::vec3& b, float width, AreaType type,
                         float halfHeight = 2.0f);
    /// An axis-aligned rectangle from `min` to `max` (x and z).
    static NavArea rect(const glm::vec3& min, const glm::vec3& max, AreaType type);
};

class NavGeometry {
public:
    /// A box of full edge lengths `size` around `center`, turned by `rotation`.
    void addBox(const glm::vec3& center, const glm::vec3& size,
                const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    /// Triangles (three indices each) already in world space.
    void addTriangles(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices);
    /// A flat rectangle at height `y` facing up, from `min` to `max` on x and z.
    void addGround(const glm::vec2& min, const glm::vec2& max, float y = 0.0f);

    void addArea(NavArea area) { areas_.push_back(std::move(area)); }

    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<NavArea>& areas() const { return areas_; }
    std::size_t triangleCount() const { return triangles_.size() / 3; }
    bool empty() const { return triangles_.empty(); }
    /// Bounds of every vertex; a zero box when empty.
    void bounds(glm::vec3& min, glm::vec3& max) const;

private:
    int addVertex(const glm::vec3& v);

    std::vector<float> vertices_;
    std::vector<int> triangles_;
    std::vector<NavArea> areas_;
};

}  // namespace engine::nav
