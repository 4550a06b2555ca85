// Building a NavMesh: the geometry is voxelised tile by tile with Recast (walkable spans, eroded by
// the walker's radius, areas marked, regions, contours, polygons) and the tiles are added to one
// Detour mesh.

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/nav/NavFlags.h"
#include "engine/nav/NavMesh.h"

namespace engine::nav {

namespace {

/// Cells along a tile's side (the border around it is extra).
constexpr int kTileCells = 128;
// Detour polygons hold at most 6 vertices, and the tile data step refuses a larger value.
constexpr int kMaxVertsPerPoly = 6;
/// Threads building tiles at once, the calling one included.
constexpr std::size_t kMaxBuildThreads = 4;

// Recast objects must go back through their own free functions, so this one deleter has an
// overload for each type. Every early return in buildTile relies on it to release what was built
// so far.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, HeightfieldDeleter>;

// Turns the walker's world sizes into whole cells. Height and radius round up and climb rounds
// down, so rounding never lets the walker through a gap or up a step it could not manage. The
// bounds are those of the whole level; buildTile narrows x and z for its own tile.
rcConfig baseConfig(AgentKind kind, const glm::vec3& min, const glm::vec3& max) {
    const AgentSize agent = agentSize(kind);
    rcConfig c{};
    c.cs = cellSize(kind);
    c.ch = 0.1f;
    c.walkableSlopeAngle = agent.maxSlope;
    c.walkableHeight = static_cast<int>(std::ceil(agent.height / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(agent.maxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(agent.radius / c.cs));
    // Edge length is counted in cells: 12 / 0.2 gives 60 for pedestrians and 12 / 0.4 gives 30 for
    // mechs.
    c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    // Region sizes are in cells, so the same number covers four times the ground at cell size 0.4
    // as at 0.2.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = kMaxVertsPerPoly;
    c.tileSize = kTileCells;
    // The border lets erosion and region building see the geometry just past the tile's edge, so
    // neighbouring tiles agree where they meet. A radius of 2 cells gives a border of 5 and a grid
    // of 128 + 2 * 5 = 138 cells a side.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + c.borderSize * 2;
    c.height = c.tileSize + c.borderSize * 2;
    c.detailSampleDist = c.cs * 6.0f;
    c.detailSampleMaxError = c.ch;
    rcVcopy(c.bmin, &min.x);
    rcVcopy(c.bmax, &max.x);
    return c;
}

/// Area per triangle: Ground where it is flat enough to walk, nothing elsewhere.
std::vector<unsigned char> triangleAreas(const NavGeometry& geometry, float maxSlope) {
    // A slope limit becomes a least upward part of the unit normal: 45 degrees gives about 0.707.
    const float minUp = std::cos(glm::radians(maxSlope));
    const std::vector<float>& v = geometry.vertices();
    const std::vector<int>& t = geometry.triangles();
    // Triangles left at RC_NULL_AREA are still rasterised, so walls and steep slopes block the
    // walker instead of vanishing.
    std::vector<unsigned char> areas(geometry.triangleCount(), RC_NULL_AREA);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const auto at = [&](int k) {
            const std::size_t j = static_cast<std::size_t>(t[i * 3 + static_cast<std::size_t>(k)]) * 3;
            return glm::vec3(v[j], v[j + 1], v[j + 2]);
        };
        // The normal depends on the winding, so a triangle wound to face down has a negative y and
        // is not walkable, however flat it is.
        const glm::vec3 n = glm::cross(at(1) - at(0), at(2) - at(0));
        const float len = glm::length(n);
        // The length test skips degenerate triangles, which would otherwise divide by zero.
        if (len > 1e-9f && n.y / len > minUp) areas[i] = static_cast<unsigned char>(AreaType::Ground);
    }
    return areas;
}

// Read by all the worker threads at once and held by reference, so the geometry and the area list
// must outlive buildTiles and stay unchanged while it runs.
struct TileBuild {
    const NavGeometry& geometry;
    const std::vector<unsigned char>& areas;
    AgentKind kind;
};

/// The Detour data of tile (tx, tz), or null when it holds nothing walkable. `failed` names the step
/// that failed.
unsigned char* buildTile(rcContext& context, const TileBuild& b, rcConfig c, int tx, int tz, int& size,
                         const char*& failed) {
    const float tileWorld = static_cast<float>(c.tileSize) * c.cs;
    const float border = static_cast<float>(c.borderSize) * c.cs;
    const float originX = c.bmin[0];
    const float originZ = c.bmin[2];
    // The tile's box grows by the border on both sides. With 0.2 cells, a border of 5 and an
    // origin at 0, tile 1 spans 25.6 - 1 = 24.6 to 51.2 + 1 = 52.2, which is the 138 cells of the
    // grid. Only x and z change; each tile covers the level's full height. The config is passed by
    // value, so other tiles keep the level's origin.
    c.bmin[0] = originX + static_cast<float>(tx) * tileWorld - border;
    c.bmin[2] = originZ + static_cast<float>(tz) * tileWorld - border;
    c.bmax[0] = originX + static_cast<float>(tx + 1) * tileWorld + border;
    c.bmax[2] = originZ + static_cast<float>(tz + 1) * tileWorld + border;
    size = 0;
    failed = nullptr;

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) {
        failed = "the heightfield";
        return nullptr;
    }
    const int vertexCount = static_cast<int>(b.geometry.vertices().size() / 3);
    // Every tile is given all the triangles; Recast drops or clips those outside the tile's box.
    if (!rcRasterizeTriangles(&context, b.geometry.vertices().data(), vertexCount,
                              b.geometry.triangles().data(), b.areas.data(), static_cast<int>(b.areas.size()),
                              *solid, c.walkableClimb)) {
        failed = "rasterising the colliders";
        return nullptr;
    }
    // This makes low obstacles such as kerbs walkable when they are within climbing height of the
    // walkable surface below. It must run before the ledge filter, whose result it would otherwise
    // override.
    rcFilterLowHangingWalkableObstacles(&context, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, c.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, c.walkableHeight, c.walkableClimb, *solid, *compact)) {
        failed = "the compact heightfield";
        return nullptr;
    }
    // The compact field holds all that the later steps need, so the larger one is released early
    // to keep memory down while several tiles are built at once.
    solid.reset();
    if (!rcErodeWalkableArea(&context, c.walkableRadius, *compact)) {
        failed = "eroding by the walker's radius";
        return nullptr;
    }
    std::vector<float> outline;
    for (const NavArea& area : b.geometry.areas()) {
        // Fewer than three points enclose nothing, so such an outline marks no cells.
        if (area.outline.size() < 3) continue;
        outline.clear();
        for (const glm::vec2& p : area.outline)
            outline.insert(outline.end(), {p.x, 0.0f, p.y});
        // Marking relabels cells that are still walkable and skips those that erosion or the
        // filters removed, so an area cannot open a way through a wall. The y of the outline
        // points is ignored; minY and maxY set the height range.
        rcMarkConvexPolyArea(&context, outline.data(), static_cast<int>(area.outline.size()), area.minY,
                             area.maxY, static_cast<unsigned char>(area.type), *compact);
    }
    // The regions are grown from the distance field, so it has to be built first.
    if (!rcBuildDistanceField(&context, *compact) ||
        !rcBuildRegions(&context, *compact, c.borderSize, c.minRegionArea, c.mergeRegionArea)) {
        failed = "the regions";
        return nullptr;
    }
    RcPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, c.maxSimplificationError, c.maxEdgeLen, *contours)) {
        failed = "the contours";
        return nullptr;
    }
    // Null with `failed` unset means an empty tile, which build skips without an error.
    if (contours->nconts == 0) return nullptr;
    RcPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context, *contours, c.maxVertsPerPoly, *polys)) {
        failed = "the polygons";
        return nullptr;
    }
    RcPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, c.detailSampleDist,
                                          c.detailSampleMaxError, *detail)) {
        failed = "the detail mesh";
        return nullptr;
    }
    if (polys->npolys == 0) return nullptr;
    // Vertex indices are 16-bit and 0xffff marks an unused slot, so a tile must stay below that
    // count.
    if (polys->nverts >= 0xffff) {
        failed = "the polygons (too many vertices in one tile)";
        return nullptr;
    }
    // Recast leaves the flags to the caller, and the query filter tests flags before it looks at
    // area costs. Crossings get the walking flag, which lets pedestrians over the road there.
    for (int i = 0; i < polys->npolys; ++i) {
        const bool road = polys->areas[i] == static_cast<unsigned char>(AreaType::Road);
        polys->flags[i] = road ? kFlagRoad : kFlagWalk;
    }

    const AgentSize agent = agentSize(b.kind);
    dtNavMeshCreateParams p{};
    p.verts = polys->verts;
    p.vertCount = polys->nverts;
    p.polys = polys->polys;
    p.polyAreas = polys->areas;
    p.polyFlags = polys->flags;
    p.polyCount = polys->npolys;
    p.nvp = polys->nvp;
    p.detailMeshes = detail->meshes;
    p.detailVerts = detail->verts;
    p.detailVertsCount = detail->nverts;
    p.detailTris = detail->tris;
    p.detailTriCount = detail->ntris;
    // Detour takes these three in world units, unlike the cell counts in the config.
    p.walkableHeight = agent.height;
    p.walkableRadius = agent.radius;
    p.walkableClimb = agent.maxClimb;
    p.tileX = tx;
    // Detour names the second grid axis y, but it runs along world z.
    p.tileY = tz;
    p.tileLayer = 0;
    // The polygon mesh's bounds leave out the border, so they match the tile's own square in the
    // grid.
    rcVcopy(p.bmin, polys->bmin);
    rcVcopy(p.bmax, polys->bmax);
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        failed = "the tile data";
        return nullptr;
    }
    // The caller now owns the buffer, which must be released with dtFree or handed to the mesh.
    return data;
}

// Uses the shoelace formula on x and z, so a slope counts by its footprint and the winding does
// not matter. A 2 by 3 rectangle sums to 12 and gives 6.
float polygonArea(const dtMeshTile& tile, const dtPoly& poly) {
    float twice = 0.0f;
    for (int i = 0; i < poly.vertCount; ++i) {
        const float* a = &tile.verts[poly.verts[i] * 3];
        const float* b = &tile.verts[poly.verts[(i + 1) % poly.vertCount] * 3];
        twice += a[0] * b[2] - b[0] * a[2];
    }
    return std::abs(twice) * 0.5f;
}

/// Keeps the largest connected piece of the mesh (by area, whatever the areas' flags) and switches the
/// others off: roofs and the tops of walls are walkable but can never be reached from the street, and
/// a point inside a building must find the street beside it, not the roof above it.
void keepLargestPiece(dtNavMesh& mesh) {
    struct Poly {
        dtPolyRef ref;
        float area;
    };
    std::vector<Poly> polys;
    // Gives each tile slot's first position in `polys`, with the total at the end: tiles of 3, 0
    // and 5 polygons give 0, 3, 3, 8. Polygon 4 of tile 2 is then entry 3 + 4 = 7, which is how
    // indexOf maps a reference back.
    std::vector<int> firstOfTile(static_cast<std::size_t>(mesh.getMaxTiles()) + 1, 0);
    const dtNavMesh& constMesh = mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        firstOfTile[static_cast<std::size_t>(t)] = static_cast<int>(polys.size());
        const dtMeshTile* tile = constMesh.getTile(t);
        if (!tile || !tile->header) continue;
        // The base reference has polygon index 0 in its low bits, so OR-ing in `i` makes the
        // reference of polygon `i`.
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i)
            polys.push_back({base | static_cast<dtPolyRef>(i), polygonArea(*tile, tile->polys[i])});
    }
    firstOfTile.back() = static_cast<int>(polys.size());
    const auto indexOf = [&](dtPolyRef ref) {
        unsigned int salt = 0, tileIndex = 0, polyIndex = 0;
        mesh.decodePolyId(ref, salt, tileIndex, polyIndex);
        return firstOfTile[tileIndex] + static_cast<int>(polyIndex);
    };
    std::vector<int> piece(polys.size(), -1);
    std::vector<float> pieceArea;
    std::vector<int> open;
    // Each polygon not yet in a piece starts a new one, and a flood fill over the links collects
    // the rest. The piece being filled is the last in pieceArea, so back() is its running total.
    for (std::size_t start = 0; start < polys.size(); ++start) {
        if (piece[start] >= 0) continue;
        const int id = static_cast<int>(pieceArea.size());
        pieceArea.push_back(0.0f);
        piece[start] = id;
        open.assign(1, static_cast<int>(start));
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            pieceArea.back() += polys[static_cast<std::size_t>(at)].area;
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            mesh.getTileAndPolyByRefUnsafe(polys[static_cast<std::size_t>(at)].ref, &tile, &poly);
            // Links also lead into neighbouring tiles. Flags are not checked, so two pavements
            // joined by a road form one piece even for pedestrians.
            for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                const int next = indexOf(tile->links[k].ref);
                if (piece[static_cast<std::size_t>(next)] >= 0) continue;
                // Marked when pushed, not when popped, so a polygon enters the stack once and its
                // area is added once.
                piece[static_cast<std::size_t>(next)] = id;
                open.push_back(next);
            }
        }
    }
    int largest = 0;
    for (std::size_t i = 1; i < pieceArea.size(); ++i) {
        if (pieceArea[i] > pieceArea[static_cast<std::size_t>(largest)]) largest = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < polys.size(); ++i) {
        // With no flags set, no filter accepts the polygon. It stays in the mesh, so polygonCount
        // still includes it.
        if (piece[i] != largest) mesh.setPolyFlags(polys[i].ref, 0);
    }
}

// Owns a tile's data until the mesh takes it over. Copying is disabled because two owners would
// free the same buffer, and the destructor releases whatever was not handed over when build fails.
struct TileResult {
    unsigned char* data = nullptr;
    int size = 0;
    const char* failed = nullptr;
    TileResult() = default;
    TileResult(const TileResult&) = delete;
    TileResult& operator=(const TileResult&) = delete;
    ~TileResult() { dtFree(data); }
};

/// Builds every tile, spread over a few threads (tiles are independent of each other).
void buildTiles(const TileBuild& build, const rcConfig& config, int tilesX, std::vector<TileResult>& tiles) {
    // Each index is handed out once, so a result is written by a single thread and needs no lock.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        rcContext context(false);
        for (std::size_t i = next++; i < tiles.size(); i = next++) {
            TileResult& t = tiles[i];
            // Tiles are numbered row by row: with 3 tiles along x, index 7 is tx 1, tz 2. The loop
            // in build decodes the index the same way.
            const int tx = static_cast<int>(i) % tilesX;
            const int tz = static_cast<int>(i) / tilesX;
            t.data = buildTile(context, build, config, tx, tz, t.size, t.failed);
        }
    };
    // hardware_concurrency may return 0, and the helper count below subtracts 1 from it.
    const unsigned int hardware = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread works too, so helpers are one fewer than each limit: 8 hardware threads
    // and 2 tiles give min(3, 7, 1) = 1 helper.
    const std::size_t helpers = std::min<std::size_t>({kMaxBuildThreads - 1, hardware - 1, tiles.size() - 1});
    // The threads join when this vector is destroyed, so every tile is finished on return. It is
    // declared after `next` and `work`, and so is destroyed before the things the threads use.
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
}

// The smallest number of bits whose power of two is at least `v`: 1 gives 0, 5 gives 3 and 8 gives
// 3.
unsigned int ceilLog2(unsigned int v) {
    unsigned int bits = 0;
    while ((1u << bits) < v)
        ++bits;
    return bits;
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& geometry, AgentKind kind,
                                        std::string_view levelName, std::string& error) {
    const auto fail = [&](std::string_view why) {
        error = fmt::format("navigation mesh of level '{}' for {}s: {}", levelName, agentKindName(kind), why);
        return nullptr;
    };
    if (geometry.empty()) return fail("no static colliders to build from");
    glm::vec3 min;
    glm::vec3 max;
    geometry.bounds(min, max);
    max.y += agentSize(kind).height;
    rcConfig config = baseConfig(kind, min, max);
    int gridW = 0;
    int gridH = 0;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &gridW, &gridH);
    // Rounds up so the last, partly filled tile is kept: 300 cells give (300 + 127) / 128 = 3
    // tiles.
    const int tilesX = (gridW + kTileCells - 1) / kTileCells;
    const int tilesZ = (gridH + kTileCells - 1) / kTileCells;
    const unsigned int tileBits = ceilLog2(static_cast<unsigned int>(tilesX * tilesZ));
    // A 32-bit reference holds salt, tile and polygon bits, and Detour wants at least 10 for the
    // salt. That leaves 22 to share: 15 tiles need 4 bits, leaving 18, or 262144 polygons a tile.
    // At the limit of 14 tile bits, 8 bits remain, or 256 polygons.
    if (tileBits > 14) return fail(fmt::format("{} x {} tiles is too large an area", tilesX, tilesZ));

    dtNavMeshParams params{};
    // Must be the same origin buildTile counts its tiles from, or the tiles would not line up with
    // the mesh's grid.
    rcVcopy(params.orig, config.bmin);
    params.tileWidth = static_cast<float>(kTileCells) * config.cs;
    params.tileHeight = params.tileWidth;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    dtNavMesh* raw = dtAllocNavMesh();
    if (!raw) return fail("out of memory");
    // The NavMesh owns `raw` from here on, so every failure below frees it.
    std::unique_ptr<NavMesh> mesh(new NavMesh(kind, raw));
    if (dtStatusFailed(raw->init(&params))) return fail("the mesh parameters were refused");
    // The 2048 search nodes limit how far a path search can spread. One that runs out returns a
    // partial path, which findPath reports as not complete.
    mesh->query_->init(raw, 2048);

    const std::vector<unsigned char> areas = triangleAreas(geometry, config.walkableSlopeAngle);
    const TileBuild build{geometry, areas, kind};
    std::vector<TileResult> tiles(static_cast<std::size_t>(tilesX * tilesZ));
    buildTiles(build, config, tilesX, tiles);
    // Added in tile order whatever order the workers finished in: the same mesh every time.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        TileResult& t = tiles[i];
        const int tx = static_cast<int>(i) % tilesX;
        const int tz = static_cast<int>(i) / tilesX;
        if (t.failed) return fail(fmt::format("tile ({}, {}): {} could not be built", tx, tz, t.failed));
        if (!t.data) continue;
        // The flag hands the buffer to the mesh on success only; after a refusal the TileResult
        // still owns it and frees it.
        if (dtStatusFailed(raw->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            return fail(fmt::format("tile ({}, {}) was refused", tx, tz));
        }
        t.data = nullptr;  // the mesh owns it now
    }
    if (mesh->polygonCount() == 0) return fail("nothing is walkable");
    // Has to wait until every tile is added, since addTile is what links polygons across tile
    // edges; any earlier, each tile would look like a separate piece.
    keepLargestPiece(*raw);
    return mesh;
}

}  // namespace engine::nav
