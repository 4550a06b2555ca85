#pragma once
// The navigation meshes of the running scenes: one per walker kind, built from the static colliders
// (free colliders: boxes, meshes, the ground plane; spheres and capsules as their boxes) and the areas
// game code marks over them, and the queries game code asks of them.
//
// When: a new scene, or a static collider coming, going or being switched on or off (a level node set
// active), marks the meshes stale; the next frame's beginFrame rebuilds them, before any component
// runs, unless the static geometry and the areas are the same as at the last build (a mech spawning
// rebuilds nothing). buildNow() does it at once.
//
// A scene without static colliders (a menu) has no meshes and logs nothing.
// Failure: a kind whose mesh cannot be built (no static colliders, nothing walkable, a step that
// fails) has no mesh: mesh(kind) is null, lastError(kind) names the level, the kind and the step, and
// the error is logged once per build. Queries on it answer as if there were no obstacles (findPath
// gives the straight segment, nearestPoint the point itself), so callers move in straight lines.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class Collider;
namespace nav {
class Crowd;
}

class NavigationService final : public Service {
public:
    NavigationService();
    ~NavigationService() override;
    NavigationService(const NavigationService&) = delete;
    NavigationService& operator=(const NavigationService&) = delete;

    /// The most recently constructed service still alive, or null.
    static NavigationService* current();
    /// The current service's mesh for `kind`, or null (no service, or no mesh).
    static nav::NavMesh* currentMesh(nav::AgentKind kind);

    /// The current service's walkable point nearest to `point` for `kind` (a flank or patrol point
    /// inside a building moves out beside it); `point` itself without a mesh or when nothing walkable
    /// is near.
    static glm::vec3 projectOntoMesh(nav::AgentKind kind, const glm::vec3& point);

    /// Areas marked on the meshes from the next build on (road, crossings, pavements); later ones win
    /// where they overlap. Marks the meshes stale when they differ from the areas in use.
    void setAreas(std::vector<nav::NavArea> areas);
    const std::vector<nav::NavArea>& areas() const { return areas_; }

    /// Rebuilds now when stale. Returns whether every kind has a mesh.
    bool buildNow(Runtime& runtime);

    nav::NavMesh* mesh(nav::AgentKind kind) const { return meshes_[index(kind)].get(); }
    /// Why `kind` has no mesh; empty when it has one.
    const std::string& lastError(nav::AgentKind kind) const { return errors_[index(kind)]; }
    /// What the meshes were last built from ("ZN_Gameplay/Levels/Level3"): the deepest node above all
    /// static colliders, prefixed with the scene's name.
    const std::string& levelName() const { return levelName_; }
    /// The people walking the pedestrian mesh, at most kPedestrianCrowdCapacity. The crowd moves to
    /// each rebuilt mesh with its walkers; without a mesh they walk in straight lines.
    static constexpr int kPedestrianCrowdCapacity = 256;
    nav::Crowd& pedestrianCrowd() { return *pedestrianCrowd_; }

    /// Builds done so far (one per change of geometry or areas).
    int buildCount() const { return buildCount_; }

    // ---- Queries: see NavMesh; without a mesh they answer as in open ground. -----------------------
    nav::PathResult findPath(nav::AgentKind kind, const glm::vec3& from, const glm::vec3& to,
                             std::span<glm::vec3> corners);
    /// The walkable point nearest to `point`; `point` itself without a mesh; false (out = point) when
    /// there is a mesh but nothing walkable near.
    bool nearestPoint(nav::AgentKind kind, const glm::vec3& point, glm::vec3& out,
                      const glm::vec3& searchExtents = glm::vec3(8.0f, 8.0f, 8.0f));
    /// True when the mesh stops a walk from `from` to `to`; never without a mesh.
    bool raycast(nav::AgentKind kind, const glm::vec3& from, const glm::vec3& to, nav::NavRayHit& hit);

    void beginFrame(Runtime& runtime) override;
    void sceneActivated(Runtime& runtime) override;
    void componentEnabled(Runtime& runtime, Component& component) override;
    void componentDisabled(Runtime& runtime, Component& component) override;

private:
    static std::size_t index(nav::AgentKind kind) { return static_cast<std::size_t>(kind); }
    void rebuild(Runtime& runtime, std::span<Collider* const> colliders, std::uint64_t signature);
    void rebuildMeshes(Runtime& runtime, std::span<Collider* const> colliders, std::uint64_t signature);

    std::array<std::unique_ptr<nav::NavMesh>, nav::kAgentKindCount> meshes_;
    // Declared after the meshes, so it goes before them.
    std::unique_ptr<nav::Crowd> pedestrianCrowd_;
    std::array<std::string, nav::kAgentKindCount> errors_;
    std::vector<nav::NavArea> areas_;
    std::string levelName_;
    std::uint64_t builtSignature_ = 0;
    bool built_ = false;
    bool stale_ = true;
    int buildCount_ = 0;
    std::vector<Collider*> scratch_;
};

}  // namespace engine
