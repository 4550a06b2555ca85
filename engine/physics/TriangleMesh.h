#pragma once
// Immutable triangle soup for static mesh colliders, with its bounding-volume tree built once.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Aabb.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine::physics {

/// Shared by any number of mesh colliders (each may scale it). Triangles wind counter-clockwise seen
/// from their front; rays only hit front faces.
class TriangleMesh {
public:
    /// Checks the data and builds the tree. Returns null and logs an error naming `name` and the problem
    /// when there are no triangles, the index count is not a multiple of 3, an index is out of range or
    /// a vertex is not finite.
    static std::shared_ptr<const TriangleMesh> create(std::vector<glm::vec3> vertices,
                                                      std::vector<std::uint32_t> indices,
                                                      std::string_view name = "mesh");
    ~TriangleMesh();
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;

    const std::string& name() const { return name_; }
    std::span<const glm::vec3> vertices() const { return vertices_; }
    std::span<const std::uint32_t> indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    /// Bounds of the vertices in mesh space.
    const Aabb& bounds() const { return bounds_; }
    /// Closest point on the surface to `p`, both in mesh space scaled by `scale`. Visits every triangle.
    glm::vec3 closestPoint(const glm::vec3& p, const glm::vec3& scale = glm::vec3(1.0f)) const;

    /// The tree, for the world's queries and collision shapes.
    btBvhTriangleMeshShape* bulletShape() const { return shape_.get(); }

private:
    TriangleMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices, std::string name);

    std::string name_;
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    Aabb bounds_;
    std::unique_ptr<btTriangleIndexVertexArray> array_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace engine::physics
