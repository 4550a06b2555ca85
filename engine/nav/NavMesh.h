#pragma once
// A navigation mesh for one walker size, and the queries game code asks of it: a path of straight
// corners from A to B, the nearest walkable point, and a walk along the mesh until an edge blocks it.
//
// Queries keep their working state inside the mesh (fixed buffers, nothing allocated): one mesh
// answers one query at a time, from the game thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine::nav {

struct PathResult {
    /// Corners written, the start first and the end last; 0 when no path was found.
    std::size_t count = 0;
    /// False when `to` cannot be reached (walled off, or off the mesh by more than half a metre, as
    /// inside a building): the path ends at the reachable point nearest to it. Also false when the path
    /// was cut at the corner buffer's size.
    bool complete = false;
};

struct NavRayHit {
    /// Where the walk stopped: `to` when nothing blocked it.
    glm::vec3 position{0.0f};
    /// 0..1 along from-to; 1 when nothing blocked it.
    float fraction = 1.0f;
    /// The blocking edge's normal on the ground plane (zero when not blocked).
    glm::vec3 normal{0.0f};
};

class NavMesh {
public:
    /// Builds the mesh of `geometry` for `kind`. Returns null with `error` set (naming `levelName`, the
    /// kind and the step that failed) when there is no geometry or a step fails.
    static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, AgentKind kind,
                                          std::string_view levelName, std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    AgentKind kind() const { return kind_; }
    /// Unique to this mesh within the process: followers see a rebuilt mesh as new.
    std::uint64_t serial() const { return serial_; }
    std::size_t polygonCount() const;
    /// A hash of every tile's data: equal for meshes built from the same geometry, whatever the build's
    /// thread timing.
    std::uint64_t contentHash() const;

    /// The walkable point nearest to `point` within `searchExtents` (half sizes) of it; false when
    /// there is none (`out` untouched).
    bool nearestPoint(const glm::vec3& point, glm::vec3& out,
                      const glm::vec3& searchExtents = glm::vec3(8.0f, 8.0f, 8.0f));
    /// The straight-corner path from `from` to `to`, both first moved to their nearest walkable points.
    /// Nothing when either has no walkable point near it.
    PathResult findPath(const glm::vec3& from, const glm::vec3& to, std::span<glm::vec3> corners);
    /// Walks the mesh surface from `from` (moved to its nearest walkable point) towards `to`; true when
    /// an edge of the mesh (a wall, a kerb of the road for pedestrians) stops it first, and at once
    /// (fraction 0) when nothing walkable is within 2 m of `from`.
    bool raycast(const glm::vec3& from, const glm::vec3& to, NavRayHit& hit);
    /// The area type of the polygon under `point` (its nearest walkable point); false off the mesh.
    bool areaAt(const glm::vec3& point, AreaType& out);

    /// The Detour mesh and the filter of this kind's walkable areas and costs, for a crowd walking it.
    dtNavMesh* detourMesh() const { return mesh_; }
    const dtQueryFilter& filter() const { return *filter_; }

private:
    NavMesh(AgentKind kind, dtNavMesh* mesh);
    bool nearestPoly(const glm::vec3& point, const glm::vec3& extents, unsigned int& ref, glm::vec3& out);

    static constexpr int kMaxPathPolys = 512;

    AgentKind kind_;
    std::uint64_t serial_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    unsigned int polys_[kMaxPathPolys] = {};
    float straight_[kMaxPathPolys * 3] = {};
};

}  // namespace engine::nav
