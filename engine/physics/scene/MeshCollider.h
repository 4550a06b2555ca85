#pragma once
// Static triangle-mesh geometry: from a vertex and index list (as content or a MeshData gives them) or
// from a procedural shape. A mesh collider is never part of a body; it follows its node as static
// geometry, and a Rigidbody above it is ignored (with a warning). One without any triangles yet (a
// Custom shape with no vertices and no indices) stays out of the world without an error until a
// setter gives it some.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/TriangleMesh.h"
#include "engine/physics/scene/Collider.h"

namespace engine {

/// Where a MeshCollider's triangles come from.
enum class MeshColliderShape {
    /// `vertices` and `indices`.
    Custom,
    /// A closed box of full edge lengths `size`, centred on the node.
    Box,
    /// A rectangle `size.x` by `size.z` in the node's xz plane, facing +y.
    Plane,
};

class MeshCollider : public Collider {
public:
    MeshColliderShape shape() const { return shape_; }
    /// Procedural shapes: their size (see MeshColliderShape).
    const glm::vec3& size() const { return size_; }
    /// Switches to a procedural shape.
    void setShape(MeshColliderShape shape, const glm::vec3& size);
    /// Switches to these triangles: three indices each, front faces wound so that cross(b - a, c - a)
    /// points out of the surface (rays only hit front faces).
    void setMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    /// Switches to an already built mesh (shared, immutable).
    void setMesh(std::shared_ptr<const physics::TriangleMesh> mesh);
    /// The triangles in use; built on first use, null when there are none or the data is invalid.
    std::shared_ptr<const physics::TriangleMesh> mesh() const;
    /// False for a Custom shape without vertices and indices (or a null explicit mesh).
    bool hasMesh() const;

    const char* typeName() const override { return "MeshCollider"; }
    bool buildShape(const glm::vec3& scale, physics::ColliderShape& out, std::string& error) const override;
    bool staticOnly() const override { return true; }
    static void describe(Schema<MeshCollider>& s);

private:
    std::shared_ptr<const physics::TriangleMesh> buildMesh() const;

    MeshColliderShape shape_ = MeshColliderShape::Custom;
    glm::vec3 size_{1.0f};
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    /// Built from the fields on first use; reset when they change.
    mutable std::shared_ptr<const physics::TriangleMesh> mesh_;
    bool explicitMesh_ = false;
};

}  // namespace engine
