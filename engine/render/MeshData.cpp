/*
 * Checks triangle meshes and derives their bounds and normals from positions and indices. The
 * functions are independent and keep no state: validation and bounds only read the mesh, while
 * computeNormals overwrites its normals. Validation tests sizes before elements and stops at the
 * first problem, so the message names one fault.
 */
#include "engine/render/MeshData.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace engine::render {

namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

std::string validateMeshData(const MeshData& mesh) {
    const std::string label = fmt::format("mesh '{}'", mesh.name);
    const std::size_t n = mesh.positions.size();
    if (n == 0) return label + ": has no positions";
    // Normals and uvs are optional, so an empty array passes; a partly filled one does not.
    if (!mesh.normals.empty() && mesh.normals.size() != n)
        return fmt::format("{}: {} normals for {} positions", label, mesh.normals.size(), n);
    if (!mesh.uvs.empty() && mesh.uvs.size() != n)
        return fmt::format("{}: {} uvs for {} positions", label, mesh.uvs.size(), n);
    if (mesh.indices.empty()) return label + ": has no indices";
    if (mesh.indices.size() % 3 != 0)
        return fmt::format("{}: {} indices is not a multiple of 3", label, mesh.indices.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!finite(mesh.positions[i])) return fmt::format("{}: position {} is not finite", label, i);
    for (std::size_t i = 0; i < mesh.normals.size(); ++i)
        if (!finite(mesh.normals[i])) return fmt::format("{}: normal {} is not finite", label, i);
    // With 8 positions, index value 7 is the last accepted and 8 is reported.
    for (std::size_t i = 0; i < mesh.indices.size(); ++i)
        if (mesh.indices[i] >= n)
            return fmt::format("{}: index {} (value {}) is out of range for {} positions", label, i,
                               mesh.indices[i], n);
    return {};
}

MeshBounds computeBounds(const MeshData& mesh) {
    if (mesh.positions.empty()) return {};
    glm::vec3 lo = mesh.positions[0], hi = mesh.positions[0];
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    MeshBounds b;
    b.centre = (lo + hi) * 0.5f;
    // The radius reaches the farthest vertex, not the box corner: the six points one unit out
    // along each axis give 1, where half the box diagonal would be about 1.73.
    for (const glm::vec3& p : mesh.positions)
        b.radius = std::max(b.radius, glm::length(p - b.centre));
    return b;
}

void computeNormals(MeshData& mesh) {
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // A triangle with an out-of-range index is skipped, so this can run before
        // validateMeshData.
        if (a >= mesh.positions.size() || b >= mesh.positions.size() || c >= mesh.positions.size()) continue;
        // The cross product's length is twice the area, which gives the weighting for free.
        const glm::vec3 n =
            glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        mesh.normals[a] += n;
        mesh.normals[b] += n;
        mesh.normals[c] += n;
    }
    for (glm::vec3& n : mesh.normals) {
        const float len = glm::length(n);
        // Vertices in no triangle, or whose face normals cancel out, have no direction to
        // normalise and get straight up instead of a division by zero.
        n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

}  // namespace engine::render
