/*
 * Supplies the triangle mesh a collider hands to the physics world, taken from vertex and index
 * lists, a procedural box or plane, or a ready-made mesh. Each setter records the source, replaces
 * or drops the cached mesh and then calls shapeChanged. The mesh is built when mesh() is first
 * asked for it, and buildShape wraps it with the collider's centre and the given scale.
 */
#include "engine/physics/scene/MeshCollider.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

// Front faces wind so that cross(b - a, c - a) points outwards.
void boxTriangles(const glm::vec3& size, std::vector<glm::vec3>& v, std::vector<std::uint32_t>& idx) {
    const glm::vec3 h = size * 0.5f;
    // The bits of i pick the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101)
    // is (+x, -y, +z); the face table below relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        v.emplace_back((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    }
    // Two triangles per face, corners listed so that each triangle's normal points outwards.
    const std::uint32_t quads[6][4] = {
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {2, 6, 7, 3},  // +y
        {0, 1, 5, 4},  // -y
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    };
    // Splits each quad along its first diagonal: {1, 3, 7, 5} becomes 1, 3, 7 and 1, 7, 5, which
    // keeps the winding in both halves.
    for (const auto& q : quads) {
        idx.insert(idx.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
}

void planeTriangles(const glm::vec3& size, std::vector<glm::vec3>& v, std::vector<std::uint32_t>& idx) {
    const float x = size.x * 0.5f, z = size.z * 0.5f;
    v = {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}};
    // Wound to face +y: for 0, 2, 1 the edges are (2x, 0, 2z) and (2x, 0, 0), whose cross product
    // is (0, 4xz, 0).
    idx = {0, 2, 1, 0, 3, 2};
}

}  // namespace

void MeshCollider::setShape(MeshColliderShape shape, const glm::vec3& size) {
    shape_ = shape;
    size_ = size;
    explicitMesh_ = false;
    mesh_.reset();
    shapeChanged();
}

void MeshCollider::setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    shape_ = MeshColliderShape::Custom;
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    explicitMesh_ = false;
    mesh_.reset();
    shapeChanged();
}

void MeshCollider::setMesh(std::shared_ptr<const physics::TriangleMesh> mesh) {
    shape_ = MeshColliderShape::Custom;
    vertices_.clear();
    indices_.clear();
    // Makes a null mesh mean "no geometry" instead of a request to build one from the lists just
    // cleared.
    explicitMesh_ = true;
    mesh_ = std::move(mesh);
    shapeChanged();
}

bool MeshCollider::hasMesh() const {
    if (explicitMesh_) return mesh_ != nullptr;
    // One filled list is enough to count as a mesh, so half-given data reaches the build and is
    // reported.
    return shape_ != MeshColliderShape::Custom || !vertices_.empty() || !indices_.empty();
}

std::shared_ptr<const physics::TriangleMesh> MeshCollider::mesh() const {
    if (!mesh_ && !explicitMesh_ && hasMesh()) mesh_ = buildMesh();
    return mesh_;
}

std::shared_ptr<const physics::TriangleMesh> MeshCollider::buildMesh() const {
    const std::string name = "MeshCollider on '" + (node() ? node()->path() : std::string("?")) + "'";
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    switch (shape_) {
        case MeshColliderShape::Custom:
            // Copied, because create takes its arguments by move and the members must survive for
            // later rebuilds.
            vertices = vertices_;
            indices = indices_;
            break;
        case MeshColliderShape::Box:
            boxTriangles(size_, vertices, indices);
            break;
        case MeshColliderShape::Plane:
            planeTriangles(size_, vertices, indices);
            break;
    }
    // Logs what is wrong with the data, naming this collider.
    return physics::TriangleMesh::create(std::move(vertices), std::move(indices), name);
}

bool MeshCollider::buildShape(const glm::vec3& scale, physics::ColliderShape& out, std::string& error) const {
    if (!hasMesh()) return false;  // nothing to collide with yet: no error
    std::shared_ptr<const physics::TriangleMesh> m = mesh();
    if (!m) {
        error = "its triangles are invalid (see the error above)";
        return false;
    }
    out = physics::ColliderShape::triangleMesh(std::move(m));
    out.center = center();
    out.scale = scale;
    return true;
}

void MeshCollider::describe(Schema<MeshCollider>& s) {
    s.base<Collider>()
        .field("shape", &MeshCollider::shape_)
        .field("size", &MeshCollider::size_)
        .field("vertices", &MeshCollider::vertices_)
        .field("indices", &MeshCollider::indices_);
}

}  // namespace engine
