#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace Halden::Skirmish::Radar {

/// A uniform grid over the ground plane (x, z) of a set of points, rebuilt from scratch in
/// linear time (a counting sort into cells). Cells adapt to the points' extent, at most
/// kMaxCellsPerAxis per axis and at least kMinCellSize wide, so a range query visits a bounded
/// number of cells whatever the range. Its buffers are reused: rebuilding a grid of the same
/// size allocates nothing.
class TrackableGrid {
public:
    static constexpr int kMaxCellsPerAxis = 32;
    static constexpr float kMinCellSize = 8.0f;

    /// Points whose `include` entry is 0 are left out; the indexes reported are positions in
    /// `points`.
    void build(std::span<const glm::vec3> points, std::span<const std::uint8_t> include);

    /// Calls `visit(index, point)` for every point of a cell that meets the disc of `radius` around
    /// `center` (a superset of the points within the distance; callers test the distance). The
    /// cells of a row that meet the disc are adjacent, so each row is one run of entries.
    template <class Fn>
    void forEachNear(const glm::vec3& center, float radius, Fn&& visit) const {
        if (entries_.empty()) return;
        const int z0 = cellZ(center.z - radius), z1 = cellZ(center.z + radius);
        for (int z = z0; z <= z1; ++z) {
            int x0 = 0, x1 = 0;
            if (!rowSpan(z, center, radius, x0, x1)) continue;
            const int row = z * nx_;
            for (std::uint32_t i = cellStart_[row + x0]; i < cellStart_[row + x1 + 1]; ++i)
                visit(entries_[i], entryPoints_[i]);
        }
    }

    int cellsX() const { return nx_; }
    int cellsZ() const { return nz_; }
    float cellSize() const { return cellSize_; }

private:
    int cellX(float x) const { return clampCell((x - originX_) / cellSize_, nx_); }
    int cellZ(float z) const { return clampCell((z - originZ_) / cellSize_, nz_); }
    /// Clamps before converting, so infinite or NaN coordinates land in an edge cell.
    static int clampCell(float c, int n) {
        return !(c >= 0.0f) ? 0 : (c >= static_cast<float>(n) ? n - 1 : static_cast<int>(c));
    }
    /// The columns [x0, x1] of row `z` whose cells meet the disc; false when none does.
    bool rowSpan(int z, const glm::vec3& center, float radius, int& x0, int& x1) const;

    float originX_ = 0.0f, originZ_ = 0.0f, cellSize_ = kMinCellSize;
    int nx_ = 1, nz_ = 1;
    std::vector<std::uint32_t> cellStart_;  ///< nx * nz + 1 offsets into entries_
    std::vector<std::uint32_t> entries_;    ///< point indexes grouped by cell
    std::vector<glm::vec3> entryPoints_;    ///< the points in the order of entries_
    std::vector<std::uint32_t> cellOfPoint_;
    std::vector<std::uint32_t> cursor_;
};

}  // namespace Halden::Skirmish::Radar
