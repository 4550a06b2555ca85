#pragma once
// Polygon flags of the built meshes: what a query filter lets each kind walk on.

namespace engine::nav {

/// Pavements, crossings and open ground.
inline constexpr unsigned short kFlagWalk = 1;
/// The road outside crossings.
inline constexpr unsigned short kFlagRoad = 2;

}  // namespace engine::nav
