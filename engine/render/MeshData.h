#pragma once
// CPU-side triangle mesh: what procedural generators produce and what RenderDevice::createMesh uploads.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

/// An indexed triangle list. Front faces are clockwise seen from outside (the world is left-handed:
/// +x right, +y up, +z forward), so cross(b - a, c - a) of a triangle (a, b, c) points outwards.
struct MeshData {
    std::string name;  ///< Used in error messages only.
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;      ///< Empty, or one unit normal per position.
    std::vector<glm::vec2> uvs;          ///< Empty (all zero), or one per position; v grows upwards.
    std::vector<std::uint32_t> indices;  ///< Three per triangle, each < positions.size().
};

/// Bounding sphere of a mesh in its own space.
struct MeshBounds {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

/// Empty string when `mesh` can be uploaded, otherwise what is wrong and where, e.g.
/// "mesh 'crate': index 12 (value 9) is out of range for 8 positions".
std::string validateMeshData(const MeshData& mesh);

/// Centre of the axis-aligned box of the positions and the radius that encloses them all.
MeshBounds computeBounds(const MeshData& mesh);

/// Fills `mesh.normals` with area-weighted vertex normals from the triangles.
void computeNormals(MeshData& mesh);

}  // namespace engine::render
