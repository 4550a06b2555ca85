#pragma once
// Small worlds the navigation tests build meshes of.

#include <cmath>
#include <span>

#include <glm/glm.hpp>

#include "engine/nav/NavGeometry.h"

namespace engine::nav::testing {

/// The wall of wallWorld: x in [-1, 1], z in [-10, 10], 3 m high, on 40 x 40 m of ground.
inline constexpr glm::vec3 kWallMin{-1.0f, 0.0f, -10.0f};
inline constexpr glm::vec3 kWallMax{1.0f, 3.0f, 10.0f};

inline NavGeometry wallWorld() {
    NavGeometry g;
    g.addGround({-20.0f, -20.0f}, {20.0f, 20.0f});
    g.addBox((kWallMin + kWallMax) * 0.5f, kWallMax - kWallMin);
    return g;
}

/// True when the segment a-b passes through the box's footprint (x, z), sampled every 5 cm.
inline bool crossesFootprint(const glm::vec3& a, const glm::vec3& b, const glm::vec3& min,
                             const glm::vec3& max) {
    const int steps = std::max(1, static_cast<int>(glm::length(b - a) / 0.05f));
    for (int i = 0; i <= steps; ++i) {
        const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        if (p.x > min.x && p.x < max.x && p.z > min.z && p.z < max.z) return true;
    }
    return false;
}

inline bool pathCrossesFootprint(std::span<const glm::vec3> corners, const glm::vec3& min,
                                 const glm::vec3& max) {
    for (std::size_t i = 1; i < corners.size(); ++i) {
        if (crossesFootprint(corners[i - 1], corners[i], min, max)) return true;
    }
    return false;
}

}  // namespace engine::nav::testing
