#include "radar/TrackableGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Halden::Skirmish::Radar {

void TrackableGrid::build(std::span<const glm::vec3> points, std::span<const std::uint8_t> include) {
    float minX = std::numeric_limits<float>::max(), minZ = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
    std::size_t count = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!include[i]) continue;
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minZ = std::min(minZ, points[i].z);
        maxZ = std::max(maxZ, points[i].z);
        ++count;
    }
    entries_.resize(count);
    entryPoints_.resize(count);
    if (count == 0) {
        nx_ = nz_ = 1;
        cellStart_.assign(2, 0);
        return;
    }
    const float extent = std::max(maxX - minX, maxZ - minZ);
    cellSize_ = std::max(kMinCellSize, extent / static_cast<float>(kMaxCellsPerAxis));
    originX_ = minX;
    originZ_ = minZ;
    nx_ = std::min(kMaxCellsPerAxis, static_cast<int>((maxX - minX) / cellSize_) + 1);
    nz_ = std::min(kMaxCellsPerAxis, static_cast<int>((maxZ - minZ) / cellSize_) + 1);

    // Room for the most cells once: a crowd that spreads out would otherwise grow these lists to a
    // new size frame after frame.
    constexpr auto kMaxCells = static_cast<std::size_t>(kMaxCellsPerAxis) * kMaxCellsPerAxis;
    cellStart_.reserve(kMaxCells + 1);
    cursor_.reserve(kMaxCells);
    // Counting sort: count per cell, prefix sums, then place.
    cellStart_.assign(static_cast<std::size_t>(nx_ * nz_) + 1, 0);
    cellOfPoint_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!include[i]) continue;
        const auto cell = static_cast<std::uint32_t>(cellZ(points[i].z) * nx_ + cellX(points[i].x));
        cellOfPoint_[i] = cell;
        ++cellStart_[cell + 1];
    }
    for (std::size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    cursor_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!include[i]) continue;
        const std::uint32_t at = cursor_[cellOfPoint_[i]]++;
        entries_[at] = static_cast<std::uint32_t>(i);
        entryPoints_[at] = points[i];
    }
}

bool TrackableGrid::rowSpan(int z, const glm::vec3& center, float radius, int& x0, int& x1) const {
    // Cells at the edge also hold the points beyond the grid's extent (clamped in), so their
    // outer side reaches to infinity.
    const float lowZ = z == 0 ? -INFINITY : originZ_ + static_cast<float>(z) * cellSize_;
    const float highZ = z == nz_ - 1 ? INFINITY : originZ_ + static_cast<float>(z + 1) * cellSize_;
    // With cells of 8 from origin 0 and a centre at z 4, row 2 starts at 16, so dz is 12; a radius
    // of 13 then leaves a half-width of 5.
    const float dz = center.z < lowZ ? lowZ - center.z : (center.z > highZ ? center.z - highZ : 0.0f);
    // Written as a negation so that a NaN radius also rejects the row.
    if (!(dz <= radius)) return false;
    // A cell meets the disc when its column band comes within this half-width of the centre.
    const float half = std::sqrt(std::max(0.0f, radius * radius - dz * dz));
    x0 = cellX(center.x - half);
    x1 = cellX(center.x + half);
    return true;
}

}  // namespace Halden::Skirmish::Radar
