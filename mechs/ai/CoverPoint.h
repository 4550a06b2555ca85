#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine {
class NavigationService;
}

namespace Halden::Skirmish::Mechs {

/// The nearest walkable point within `radius` of `self` that a building hides from `threat`, no
/// nearer the threat than `self` is: a walk along the mech mesh from the threat's foot to it is
/// stopped (a building is a hole in the mesh, so a blocked walk means a wall stands between).
/// `self` itself when it is already hidden; none when nothing near is, or without a mech mesh.
/// Candidates lie on rings round `self` in a fixed order, so the answer is the same in every run.
std::optional<glm::vec3> findCoverPoint(engine::NavigationService& nav, const glm::vec3& self,
                                        const glm::vec3& threat, float radius = 24.0f);

}  // namespace Halden::Skirmish::Mechs
