#pragma once
// The static geometry of the running scenes, as navigation meshes are built from it: every active,
// enabled, solid collider that belongs to no body (free colliders are what never moves).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/nav/NavGeometry.h"

namespace engine {

class Collider;
class Runtime;

namespace nav {

/// The static colliders of the active and persistent scenes, in scene order (`out` is reused: no
/// allocation once it has grown).
void collectStaticColliders(const Runtime& runtime, std::vector<Collider*>& out);
/// Changes when any of the colliders' shapes, poses or scales change, or one comes or goes.
std::uint64_t geometrySignature(std::span<Collider* const> colliders);
/// Their triangles in world space: boxes and meshes as they are, spheres and capsules as the boxes
/// around them.
void addColliders(std::span<Collider* const> colliders, NavGeometry& out);
/// The path of the deepest node above every collider ("Levels/Level3"), for messages; "scene" when
/// they share no node.
std::string commonNodePath(std::span<Collider* const> colliders);

}  // namespace nav
}  // namespace engine
