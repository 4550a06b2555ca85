/*
 * Turns vertex and index arrays into a Bullet triangle shape with a bounding-volume tree, and
 * answers closest-point queries on the same triangles. Input passes validation in the factory
 * before the constructor takes over the arrays, computes the bounds and builds Bullet's view of
 * them, then the shape on top. The later code indexes without checks and relies on that order.
 * Closest-point queries read the arrays directly and don't use the tree.
 */
#include "engine/physics/TriangleMesh.h"

#include <cmath>
#include <limits>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/detail/Checks.h"

namespace engine::physics {

namespace {

// An empty vertex list has no check of its own: at least three indices exist by then, and even
// index 0 fails the range test against 0 vertices.
bool validate(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices,
              std::string_view name) {
    if (indices.empty() || indices.size() % 3 != 0) {
        log::error("TriangleMesh '{}': index count must be a non-zero multiple of 3, got {}", name,
                   indices.size());
        return false;
    }
    // Bullet takes counts and indices as int. With this cap, an index that passes the range check
    // below also fits, so the constructor can reinterpret the unsigned indices as int.
    if (vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        log::error("TriangleMesh '{}': too many vertices ({})", name, vertices.size());
        return false;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!detail::finite(vertices[i])) {
            log::error("TriangleMesh '{}': vertex {} is not finite", name, i);
            return false;
        }
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            log::error("TriangleMesh '{}': index {} is {}, but there are only {} vertices", name, i,
                       indices[i], vertices.size());
            return false;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<const TriangleMesh> TriangleMesh::create(std::vector<glm::vec3> vertices,
                                                         std::vector<std::uint32_t> indices,
                                                         std::string_view name) {
    if (!validate(vertices, indices, name)) return nullptr;
    return std::shared_ptr<const TriangleMesh>(
        new TriangleMesh(std::move(vertices), std::move(indices), std::string(name)));
}

TriangleMesh::TriangleMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices,
                           std::string name)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
    // The box starts inside out so that the first vertex sets both corners. Vertices that no
    // triangle uses still widen it.
    bounds_.min = glm::vec3(std::numeric_limits<float>::max());
    bounds_.max = glm::vec3(-std::numeric_limits<float>::max());
    for (const glm::vec3& v : vertices_) {
        bounds_.min = glm::min(bounds_.min, v);
        bounds_.max = glm::max(bounds_.max, v);
    }
    static_assert(sizeof(glm::vec3) == 3 * sizeof(btScalar),
                  "vertices are handed to Bullet as packed floats");
    // Bullet reads the vectors in place, so they must not change after this point.
    array_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangleCount()), reinterpret_cast<int*>(indices_.data()),
        static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(vertices_.size()),
        reinterpret_cast<btScalar*>(vertices_.data()), static_cast<int>(sizeof(glm::vec3)));
    // The shape keeps a plain pointer to `array_`, which must therefore be built first and outlive
    // it.
    shape_ = std::make_unique<btBvhTriangleMeshShape>(array_.get(), /*useQuantizedAabbCompression=*/true);
}

TriangleMesh::~TriangleMesh() = default;

// Tests every triangle, so the cost grows linearly with the mesh. `p` is in the scaled mesh's
// space; corners are scaled before the test because uneven scaling can change which point is
// nearest.
glm::vec3 TriangleMesh::closestPoint(const glm::vec3& p, const glm::vec3& scale) const {
    // This fallback is returned if no distance compares as smaller, as when `p` is NaN.
    glm::vec3 best = vertices_[indices_[0]] * scale;
    float bestDist2 = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < indices_.size(); i += 3) {
        const glm::vec3 q = geom::closestPointOnTriangle(p, vertices_[indices_[i]] * scale,
                                                         vertices_[indices_[i + 1]] * scale,
                                                         vertices_[indices_[i + 2]] * scale);
        const float d2 = glm::dot(q - p, q - p);
        // Squared distances give the same ordering without a root; on a tie the earlier triangle
        // wins.
        if (d2 < bestDist2) {
            bestDist2 = d2;
            best = q;
        }
    }
    return best;
}

}  // namespace engine::physics
