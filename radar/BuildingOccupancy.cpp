/*
 * Turns axis-aligned static boxes into a grid of solid cells and answers whether a segment surely
 * crosses one. refresh gathers the colliders when the static geometry version changes and passes
 * them to build; blocks then clips a segment to the grid, walks its cells and lets throughBox
 * judge each stretch. The margins lean towards "not blocked", since that answer only leaves the
 * question to a ray. Until a build has produced cells, nothing is blocked.
 */
#include "radar/BuildingOccupancy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/PrimitiveColliders.h"

namespace Halden::Skirmish::Radar {
namespace {

// How far inside a box's faces the map's solid region stays, so that a line along a face (which
// a ray may or may not hit) never counts as blocked.
constexpr float kInset = 0.05f;

// True when one component is about 1 in size and the others about 0. Sign and choice of axis do
// not matter, so quarter turns pass, while a 45 degree turn (0.707, 0, 0.707) fails.
bool isAxis(const glm::vec3& v) {
    constexpr float kTolerance = 1e-4f;
    const glm::vec3 a = glm::abs(v);
    const float big = std::max({a.x, a.y, a.z});
    return std::abs(big - 1.0f) < kTolerance && a.x + a.y + a.z - big < kTolerance;
}

/// The world box of a free solid box collider whose axes lie along the world's, if it is one.
bool worldBox(const engine::physics::PhysicsWorld& world, engine::physics::ColliderId id,
              BuildingOccupancy::Box& out) {
    // The id is checked for life before its other properties are asked for. A collider with a body
    // is left out because it may move without the map being rebuilt.
    if (!world.isAlive(id) || world.colliderBody(id).valid() || world.isTrigger(id) ||
        !world.colliderEnabled(id))
        return false;
    const engine::physics::ColliderShape& shape = world.colliderShape(id);
    if (shape.type != engine::physics::ShapeType::Box) return false;
    const engine::physics::Pose pose = world.colliderWorldPose(id);
    const glm::mat3 r = glm::mat3_cast(pose.rotation);
    if (!isAxis(r[0]) || !isAxis(r[1]) || !isAxis(r[2])) return false;
    const glm::vec3 center = pose.transformPoint(shape.center * shape.scale);
    const glm::vec3 local = 0.5f * shape.size * glm::abs(shape.scale);
    // Swaps the half sizes to match the turn: local (2, 5, 6) turned 90 degrees about y becomes
    // (6, 5, 2).
    const glm::vec3 half = glm::abs(r[0]) * local.x + glm::abs(r[1]) * local.y + glm::abs(r[2]) * local.z;
    out = {center - half, center + half, world.colliderLayer(id)};
    return true;
}

}  // namespace

void BuildingOccupancy::build(std::span<const Box> boxes) {
    boxes_.assign(boxes.begin(), boxes.end());
    cells_.clear();
    nx_ = nz_ = 0;
    if (boxes_.empty()) return;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Box& b : boxes_) {
        lo = glm::min(lo, glm::vec2(b.min.x, b.min.z));
        hi = glm::max(hi, glm::vec2(b.max.x, b.max.z));
    }
    const glm::vec2 extent = hi - lo;
    // Cells grow only when the map would exceed 512 per axis: an extent of 1000 keeps 4 m cells,
    // 4096 gives 8 m cells.
    cellSize_ = std::max(kCellSize, std::max(extent.x, extent.y) / static_cast<float>(kMaxCellsPerAxis));
    originX_ = lo.x;
    originZ_ = lo.y;
    nx_ = std::max(1, static_cast<int>(std::ceil(extent.x / cellSize_)));
    nz_ = std::max(1, static_cast<int>(std::ceil(extent.y / cellSize_)));
    cells_.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_), Cell{});
    for (std::uint32_t k = 0; k < boxes_.size(); ++k) {
        const Box& b = boxes_[k];
        // After the inset at both ends, a box this flat has no height left to block anything.
        if (b.max.y - b.min.y <= 2.0f * kInset) continue;
        // The cells wholly inside the box's footprint, kept kInset clear of its faces.
        const int x0 = static_cast<int>(std::ceil((b.min.x + kInset - originX_) / cellSize_));
        // The last whole cell lies one before the cell holding the far face. With 4 m cells and
        // the origin at 0, a box from 0 to 12 gives x0 = 1 and x1 = 1: the inset leaves the two
        // edge cells open.
        const int x1 = static_cast<int>(std::floor((b.max.x - kInset - originX_) / cellSize_)) - 1;
        const int z0 = static_cast<int>(std::ceil((b.min.z + kInset - originZ_) / cellSize_));
        const int z1 = static_cast<int>(std::floor((b.max.z - kInset - originZ_) / cellSize_)) - 1;
        for (int z = std::max(z0, 0); z <= std::min(z1, nz_ - 1); ++z) {
            for (int x = std::max(x0, 0); x <= std::min(x1, nx_ - 1); ++x) {
                Cell& c = cells_[static_cast<std::size_t>(z * nx_ + x)];
                // A cell holds one box only; on equal tops the earlier box stays.
                if (c.layers != 0 && c.top >= b.max.y - kInset) continue;  // the taller box speaks
                c = {b.min.y + kInset, b.max.y - kInset, engine::physics::layerBit(b.layer), k};
            }
        }
    }
}

void BuildingOccupancy::refresh(engine::Runtime& runtime, const engine::PhysicsService& physics) {
    const engine::physics::PhysicsWorld& world = physics.world();
    // The built_ flag is needed as well, since a world still at version 0 would match the initial
    // builtVersion_.
    if (built_ && world.staticGeometryVersion() == builtVersion_) return;
    built_ = true;
    builtVersion_ = world.staticGeometryVersion();
    found_.clear();
    runtime.findAll(found_);
    scratch_.clear();
    for (const engine::BoxCollider* c : found_) {
        Box b;
        if (worldBox(world, c->colliderId(), b)) scratch_.push_back(b);
    }
    build(scratch_);
}

bool BuildingOccupancy::throughBox(const Cell& cell, const glm::vec3& from, const glm::vec3& to, float tEnter,
                                   float tExit) const {
    const float ya = from.y + (to.y - from.y) * tEnter;
    const float yb = from.y + (to.y - from.y) * tExit;
    // Height changes linearly along the segment, so testing both ends of the stretch covers
    // everything between. A stretch that is only partly within the height range does not count.
    if (std::min(ya, yb) <= cell.bottom || std::max(ya, yb) >= cell.top) return false;
    const Box& b = boxes_[cell.box];
    const auto inside = [&b](const glm::vec3& p) {
        return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z &&
               p.z <= b.max.z;
    };
    return !inside(from) && !inside(to);
}

bool BuildingOccupancy::blocks(const glm::vec3& from, const glm::vec3& to,
                               engine::physics::LayerMask mask) const {
    if (cells_.empty()) return false;
    // The segment in cell units, clipped to the map.
    const glm::vec2 a((from.x - originX_) / cellSize_, (from.z - originZ_) / cellSize_);
    const glm::vec2 d = glm::vec2((to.x - originX_) / cellSize_, (to.z - originZ_) / cellSize_) - a;
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec2 size(static_cast<float>(nx_), static_cast<float>(nz_));
    for (int axis = 0; axis < 2; ++axis) {
        // Parallel to this axis: dividing would blow up, and the segment is either outside the map
        // throughout or not limited by this axis.
        if (std::abs(d[axis]) < 1e-9f) {
            if (a[axis] < 0.0f || a[axis] > size[axis]) return false;
            continue;
        }
        float ta = (0.0f - a[axis]) / d[axis], tb = (size[axis] - a[axis]) / d[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    if (!(t0 < t1)) return false;
    // Walk the cells the segment crosses, in order.
    const glm::vec2 start = a + d * t0;
    // A segment entering at the far edge starts at index nx_, one past the last cell, so it is
    // clamped back inside.
    int x = std::clamp(static_cast<int>(std::floor(start.x)), 0, nx_ - 1);
    int z = std::clamp(static_cast<int>(std::floor(start.y)), 0, nz_ - 1);
    const int stepX = d.x > 0.0f ? 1 : -1, stepZ = d.y > 0.0f ? 1 : -1;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float deltaX = d.x != 0.0f ? 1.0f / std::abs(d.x) : kInf;
    const float deltaZ = d.y != 0.0f ? 1.0f / std::abs(d.y) : kInf;
    // nextX and nextZ hold the segment parameter at the next cell border on each axis. With a.x =
    // 0.5 and d.x = 4 the first border comes at 0.125 and the following ones every 0.25.
    float nextX = d.x != 0.0f ? (static_cast<float>(x + (stepX > 0 ? 1 : 0)) - a.x) / d.x : kInf;
    float nextZ = d.y != 0.0f ? (static_cast<float>(z + (stepZ > 0 ? 1 : 0)) - a.y) / d.y : kInf;
    float t = t0;
    // A straight line crosses at most about nx_ + nz_ borders, so this bound ends the walk even if
    // rounding keeps t1 out of reach.
    for (int steps = nx_ + nz_ + 2; steps > 0; --steps) {
        const float exit = std::min({nextX, nextZ, t1});
        const Cell* cell = cellAt(x, z);
        // Stretches of almost no length are ignored, so grazing a cell's corner does not block.
        if (cell && (cell->layers & mask) && exit - t > 1e-6f && throughBox(*cell, from, to, t, exit))
            return true;
        if (exit >= t1) break;
        t = exit;
        // At an exact corner x steps first; the cell between then gets a zero-length stretch
        // before z steps.
        if (nextX <= nextZ) {
            x += stepX;
            nextX += deltaX;
        } else {
            z += stepZ;
            nextZ += deltaZ;
        }
    }
    return false;
}

}  // namespace Halden::Skirmish::Radar
