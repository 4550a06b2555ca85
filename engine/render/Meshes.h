#pragma once
// Procedural meshes that templates compose: every shape is centred on the origin, with unit-length
// normals, uvs in [0, 1] and front faces wound clockwise seen from outside (see MeshData).

#include "engine/render/MeshData.h"

#include <glm/vec3.hpp>

namespace engine::render::meshes {

/// Axis-aligned box with the given full extents; 24 vertices (flat faces), 12 triangles.
MeshData box(const glm::vec3& size = glm::vec3(1.0f));

/// UV sphere: `segments` around the y axis (>= 3), `rings` from pole to pole (>= 2).
MeshData sphere(float radius = 0.5f, int segments = 24, int rings = 16);

/// Cylinder along y with flat caps; `height` is the full height.
MeshData cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);

/// Capsule along y; `height` is the full height including both hemispheres (clamped to >= 2 * radius).
/// `rings` is the number of latitude bands per hemisphere (>= 1).
MeshData capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);

/// Cone along y: base disc at y = -height/2, apex at y = +height/2.
MeshData cone(float radius = 0.5f, float height = 1.0f, int segments = 24);

/// Plane in the xz plane facing +y with `subdivisions` cells per side (>= 1).
MeshData plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);

}  // namespace engine::render::meshes
