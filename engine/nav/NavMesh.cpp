/*
 * Answers walking queries on a finished Detour mesh and holds the size, cell size and area costs
 * of each walker kind. The constructor turns those costs into a filter, and the lookups that start
 * from a world position first go through nearestPoly, which applies that filter and yields the
 * polygon reference Detour needs. findPath and raycast then search from that reference and write
 * their corridor into the shared polys_ buffer, so each call overwrites the last one's. The query
 * object must have been initialised with the mesh, as build does, before any lookup.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <type_traits>

#include "engine/nav/NavFlags.h"

namespace engine::nav {

// nearestPoly passes an unsigned int pointer where Detour expects a dtPolyRef pointer, and polys_
// is an unsigned int array, so a 64-bit reference type would not fit.
static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the mesh keeps 32-bit polygon references");

AgentSize agentSize(AgentKind kind) {
    switch (kind) {
        case AgentKind::Pedestrian:
            return {0.35f, 1.8f, 0.4f, 45.0f};
        case AgentKind::Mech:
            return {1.6f, 7.7f, 0.9f, 40.0f};
    }
    return {};
}

// The cell size also fixes the tile size: at 128 cells a side, a pedestrian tile is 25.6 wide and
// a mech tile 51.2.
float cellSize(AgentKind kind) {
    return kind == AgentKind::Pedestrian ? 0.2f : 0.4f;
}

std::string_view agentKindName(AgentKind kind) {
    return kind == AgentKind::Pedestrian ? "pedestrian" : "mech";
}

// Detour multiplies the distance walked by this cost, so 10 m of crossing weighs as much as 20 m
// of pavement. A negative value means the kind may not enter the area at all; the constructor
// reads the sign and drops the area's flag. Keep usable costs at 1 or more, since the search
// estimates the remaining way by plain distance.
float areaCost(AgentKind kind, AreaType area) {
    if (kind == AgentKind::Pedestrian) {
        switch (area) {
            case AreaType::Ground:
            case AreaType::Pavement:
                return 1.0f;
            // Dearer than the pavement, so people cross straight over instead of walking along it.
            case AreaType::Crossing:
                return 2.0f;
            case AreaType::Road:
                return -1.0f;
        }
    }
    // Mechs keep to the road where they can: the pavements are where the people are.
    return area == AreaType::Pavement ? 1.5f : 1.0f;
}

namespace {

// Counting starts at 1 so that 0, a path follower's initial mesh serial, matches no mesh.
std::atomic<std::uint64_t> g_nextSerial{1};

/// A goal this near the mesh on the ground plane counts as on it.
constexpr float kOnMeshDistance = 0.5f;

glm::vec3 toGlm(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace

NavMesh::NavMesh(AgentKind kind, dtNavMesh* mesh)
    : kind_(kind),
      serial_(g_nextSerial++),
      mesh_(mesh),
      query_(dtAllocNavMeshQuery()),
      filter_(std::make_unique<dtQueryFilter>()) {
    // A polygon must share a bit with these flags to be used, so one whose flags were cleared to 0
    // by keepLargestPiece is ignored by every filtered query.
    unsigned short include = kFlagWalk;
    if (areaCost(kind, AreaType::Road) >= 0.0f) include |= kFlagRoad;
    filter_->setIncludeFlags(include);
    filter_->setExcludeFlags(0);
    for (AreaType a : {AreaType::Ground, AreaType::Pavement, AreaType::Road, AreaType::Crossing}) {
        const float cost = areaCost(kind, a);
        // A forbidden area still gets a cost of 1, because the flags already keep it out and a
        // negative cost must not enter the search.
        filter_->setAreaCost(static_cast<int>(a), cost >= 0.0f ? cost : 1.0f);
    }
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::size_t NavMesh::polygonCount() const {
    std::size_t count = 0;
    // Detour's public getTile is the const overload, hence the pointer to const.
    const dtNavMesh* mesh = mesh_;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header) count += static_cast<std::size_t>(tile->header->polyCount);
    }
    return count;
}

// Each byte is xored in before the multiply, so order matters: equal hashes rely on build adding
// tiles in a fixed order. Polygon flags live in the tile data and are hashed too.
std::uint64_t NavMesh::contentHash() const {
    std::uint64_t h = 14695981039346656037ull;
    const dtNavMesh* mesh = mesh_;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (!tile || !tile->header) continue;
        for (int b = 0; b < tile->dataSize; ++b) {
            h ^= tile->data[b];
            h *= 1099511628211ull;
        }
    }
    return h;
}

bool NavMesh::nearestPoly(const glm::vec3& point, const glm::vec3& extents, unsigned int& ref,
                          glm::vec3& out) {
    float nearest[3];
    ref = 0;
    const dtStatus status = query_->findNearestPoly(&point.x, &extents.x, filter_.get(), &ref, nearest);
    // Detour reports success with a zero reference when the box holds no matching polygon, and
    // `nearest` is then unset.
    if (dtStatusFailed(status) || ref == 0) return false;
    out = toGlm(nearest);
    return true;
}

bool NavMesh::nearestPoint(const glm::vec3& point, glm::vec3& out, const glm::vec3& searchExtents) {
    unsigned int ref = 0;
    return nearestPoly(point, searchExtents, ref, out);
}

PathResult NavMesh::findPath(const glm::vec3& from, const glm::vec3& to, std::span<glm::vec3> corners) {
    PathResult result;
    if (corners.empty()) return result;
    const glm::vec3 extents(8.0f, 8.0f, 8.0f);
    unsigned int startRef = 0;
    unsigned int endRef = 0;
    glm::vec3 start;
    glm::vec3 end;
    if (!nearestPoly(from, extents, startRef, start) || !nearestPoly(to, extents, endRef, end)) return result;
    int polyCount = 0;
    const dtStatus status = query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), polys_,
                                             &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return result;
    // A partial path ends on the reachable polygon nearest the goal: aim for its closest point.
    glm::vec3 goal = end;
    // A corridor cut off at kMaxPathPolys does not end on endRef either, so it counts as not
    // reached.
    const bool reached = polys_[polyCount - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (!reached) {
        float closest[3];
        if (dtStatusFailed(query_->closestPointOnPoly(polys_[polyCount - 1], &end.x, closest, nullptr)))
            return result;
        goal = toGlm(closest);
    }
    // Both buffers limit the corners: the caller's span and straight_, which has room for
    // kMaxPathPolys points.
    const int maxCorners = static_cast<int>(std::min<std::size_t>(corners.size(), kMaxPathPolys));
    int cornerCount = 0;
    const dtStatus straight = query_->findStraightPath(&start.x, &goal.x, polys_, polyCount, straight_,
                                                       nullptr, nullptr, &cornerCount, maxCorners);
    if (dtStatusFailed(straight) || cornerCount == 0) return result;
    for (int i = 0; i < cornerCount; ++i)
        corners[static_cast<std::size_t>(i)] = toGlm(&straight_[i * 3]);
    result.count = static_cast<std::size_t>(cornerCount);
    // A goal off the mesh (inside a building) is not reached by walking to the point beside it.
    const bool goalOnMesh = glm::length(glm::vec2(end.x - to.x, end.z - to.z)) <= kOnMeshDistance;
    result.complete = reached && goalOnMesh && !dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
    return result;
}

bool NavMesh::raycast(const glm::vec3& from, const glm::vec3& to, NavRayHit& hit) {
    unsigned int startRef = 0;
    glm::vec3 start;
    hit = NavRayHit{};
    if (!nearestPoly(from, glm::vec3(2.0f, 4.0f, 2.0f), startRef, start)) {
        hit.position = from;
        hit.fraction = 0.0f;
        return true;
    }
    float t = 0.0f;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    int visited = 0;
    const dtStatus status = query_->raycast(startRef, &start.x, &to.x, filter_.get(), &t, normal, polys_,
                                            &visited, kMaxPathPolys);
    if (dtStatusFailed(status)) {
        hit.position = start;
        hit.fraction = 0.0f;
        return true;
    }
    // Detour reports a huge t when the end is reached. The fraction of 1 and zero normal set by
    // the reset above then stand.
    if (t >= 1.0f) {
        hit.position = to;
        return false;
    }
    hit.fraction = t;
    // The fraction runs from the snapped start, not from `from`: with start x 0, `to` x 8 and t
    // 0.25, the hit is at x 2.
    hit.position = start + (to - start) * t;
    hit.normal = toGlm(normal);
    return true;
}

bool NavMesh::areaAt(const glm::vec3& point, AreaType& out) {
    unsigned int ref = 0;
    glm::vec3 nearest;
    // The lookup uses the walker's filter, so an area this kind may not enter is never reported.
    if (!nearestPoly(point, glm::vec3(2.0f, 4.0f, 2.0f), ref, nearest)) return false;
    unsigned char area = 0;
    if (dtStatusFailed(mesh_->getPolyArea(ref, &area))) return false;
    out = static_cast<AreaType>(area);
    return true;
}

}  // namespace engine::nav
