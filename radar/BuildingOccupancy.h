#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"

namespace engine {
class BoxCollider;
}

namespace engine {
class PhysicsService;
class Runtime;
}  // namespace engine

namespace Halden::Skirmish::Radar {

/// A coarse map of the solid static geometry (buildings) over the ground plane, for deciding
/// line of sight without a ray where a building plainly stands in the way.
///
/// Only boxes whose axes lie along the world's axes count (buildings turned by quarter turns).
/// A cell of the map is solid when one such box covers the whole of it, from that box's bottom
/// to its top. A sight line is blocked when some stretch of it runs through a solid cell
/// strictly between the box's bottom and top: it then passes through the box's inside, and a
/// ray would hit the box. Anything else is left to the ray, so the map never says "blocked"
/// where the ray would see, and says nothing about what is visible.
class BuildingOccupancy {
public:
    /// A box in world coordinates and its collision layer.
    struct Box {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
        int layer = 0;
    };

    static constexpr float kCellSize = 4.0f;
    static constexpr int kMaxCellsPerAxis = 512;

    /// Rebuilds the map from `boxes`; buffers are reused.
    void build(std::span<const Box> boxes);
    /// Rebuilds the map from the free solid box colliders of `runtime`'s scenes when the physics
    /// world's static geometry changed since the last call (or the map was never built). Static
    /// geometry is expected to stay put: each change costs a walk over the scenes' nodes.
    void refresh(engine::Runtime& runtime, const engine::PhysicsService& physics);

    /// Whether the segment `from`-`to` certainly passes through a solid box on a layer of `mask`.
    bool blocks(const glm::vec3& from, const glm::vec3& to, engine::physics::LayerMask mask) const;

    bool empty() const { return cells_.empty(); }

private:
    struct Cell {
        float bottom = 0.0f;
        float top = 0.0f;
        engine::physics::LayerMask layers = 0;  ///< 0: open
        std::uint32_t box = 0;                  ///< index into boxes_ of the box covering it
    };
    /// Whether the stretch [tEnter, tExit] of the segment runs through the inside of `cell`'s box,
    /// neither end of the segment being in that box (a ray does not hit a box it starts in).
    bool throughBox(const Cell& cell, const glm::vec3& from, const glm::vec3& to, float tEnter,
                    float tExit) const;
    const Cell* cellAt(int x, int z) const {
        return (x < 0 || z < 0 || x >= nx_ || z >= nz_) ? nullptr
                                                        : &cells_[static_cast<std::size_t>(z * nx_ + x)];
    }

    float originX_ = 0.0f, originZ_ = 0.0f, cellSize_ = kCellSize;
    int nx_ = 0, nz_ = 0;
    std::vector<Cell> cells_;
    std::vector<Box> boxes_;
    std::vector<engine::BoxCollider*> found_;
    std::vector<Box> scratch_;
    std::uint64_t builtVersion_ = 0;
    bool built_ = false;
};

}  // namespace Halden::Skirmish::Radar
