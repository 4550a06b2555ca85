/*
 * Keeps one navigation mesh per walker kind in step with the static colliders and the marked
 * areas, and answers path queries from them. Scene and collider events only set flags; beginFrame,
 * or a direct buildNow, then collects the colliders, compares their signature with that of the
 * last build and rebuilds on a difference. stale_ means that a check is due, while a false built_
 * forces the rebuild whatever the signature says.
 */
#include "engine/nav/NavigationService.h"

#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/SceneGeometry.h"
#include "engine/physics/scene/Collider.h"

namespace engine {

namespace {

/// Live services in construction order: the last is the current one.
std::vector<NavigationService*>& liveServices() {
    static std::vector<NavigationService*> services;
    return services;
}

// Hashes field by field rather than whole NavArea objects, since an outline has to be read through
// its data pointer and padding bytes have no fixed value. The order of the areas counts, because
// later ones win where they overlap.
std::uint64_t areasSignature(const std::vector<nav::NavArea>& areas) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h ^= bytes[i];
            h *= 1099511628211ull;
        }
    };
    for (const nav::NavArea& a : areas) {
        mix(a.outline.data(), a.outline.size() * sizeof(glm::vec2));
        mix(&a.minY, sizeof a.minY);
        mix(&a.maxY, sizeof a.maxY);
        mix(&a.type, sizeof a.type);
    }
    return h;
}

// rebuildMeshes fills only the kinds listed here, and buildNow tests slots 0 and 1 by number, so a
// new kind needs a change in both.
constexpr nav::AgentKind kKinds[] = {nav::AgentKind::Pedestrian, nav::AgentKind::Mech};

}  // namespace

NavigationService::NavigationService()
    : pedestrianCrowd_(std::make_unique<nav::Crowd>(kPedestrianCrowdCapacity)) {
    liveServices().push_back(this);
}

NavigationService::~NavigationService() {
    // Erasing by value lets services die in any order: with A then B constructed, destroying B
    // makes A current again, and destroying A leaves B current.
    std::erase(liveServices(), this);
}

NavigationService* NavigationService::current() {
    return liveServices().empty() ? nullptr : liveServices().back();
}

nav::NavMesh* NavigationService::currentMesh(nav::AgentKind kind) {
    NavigationService* service = current();
    return service ? service->mesh(kind) : nullptr;
}

void NavigationService::setAreas(std::vector<nav::NavArea> areas) {
    if (areas.size() == areas_.size() && areasSignature(areas) == areasSignature(areas_)) return;
    areas_ = std::move(areas);
    stale_ = true;
    // The collider signature knows nothing of areas. With stale_ alone, buildNow would find the
    // same signature and keep meshes that carry the old areas.
    built_ = false;
}

bool NavigationService::buildNow(Runtime& runtime) {
    if (stale_) {
        // Cleared whatever the outcome: a kind that fails to build is not tried again each frame,
        // but only after something marks the meshes stale.
        stale_ = false;
        nav::collectStaticColliders(runtime, scratch_);
        const std::uint64_t signature = nav::geometrySignature(scratch_);
        if (!built_ || signature != builtSignature_) rebuild(runtime, scratch_, signature);
    }
    return meshes_[0] && meshes_[1];
}

void NavigationService::rebuild(Runtime& runtime, std::span<Collider* const> colliders,
                                std::uint64_t signature) {
    // The crowd lets go of the old mesh before it goes, and takes up the new one at the end.
    pedestrianCrowd_->useMesh(nullptr);
    rebuildMeshes(runtime, colliders, signature);
    pedestrianCrowd_->useMesh(mesh(nav::AgentKind::Pedestrian));
}

void NavigationService::rebuildMeshes(Runtime& runtime, std::span<Collider* const> colliders,
                                      std::uint64_t signature) {
    nav::NavGeometry geometry;
    nav::addColliders(colliders, geometry);
    for (const nav::NavArea& a : areas_)
        geometry.addArea(a);
    levelName_ = runtime.activeSceneName();
    builtSignature_ = signature;
    built_ = true;
    ++buildCount_;
    if (colliders.empty()) {
        // Menus and empty scenes have nothing to walk on: no meshes, and nothing wrong.
        for (nav::AgentKind kind : kKinds) {
            meshes_[index(kind)].reset();
            errors_[index(kind)] = fmt::format("'{}' has no static colliders", levelName_);
        }
        return;
    }
    levelName_ += "/" + nav::commonNodePath(colliders);
    for (nav::AgentKind kind : kKinds) {
        std::string& error = errors_[index(kind)];
        error.clear();
        meshes_[index(kind)] = nav::NavMesh::build(geometry, kind, levelName_, error);
        if (!meshes_[index(kind)]) log::error("{}; it plays with straight-line movement", error);
    }
}

void NavigationService::beginFrame(Runtime& runtime) {
    if (stale_) buildNow(runtime);
}

void NavigationService::sceneActivated(Runtime&) {
    stale_ = true;
    // Signatures hold no scene names: two menus without colliders hash alike, and without this
    // levelName_ and the errors would still name the previous scene.
    built_ = false;
}

namespace {

/// Triggers are never walls: people and pickups switching theirs on and off leave the meshes alone.
bool mayShapeTheMeshes(Component& component) {
    const auto* collider = dynamic_cast<Collider*>(&component);
    return collider && !collider->isTrigger();
}

}  // namespace

void NavigationService::componentEnabled(Runtime&, Component& component) {
    // Colliders on moving bodies set the flag too; collectStaticColliders skips them, so the
    // signature stays the same and nothing is rebuilt.
    if (mayShapeTheMeshes(component)) stale_ = true;
}

void NavigationService::componentDisabled(Runtime&, Component& component) {
    if (mayShapeTheMeshes(component)) stale_ = true;
}

nav::PathResult NavigationService::findPath(nav::AgentKind kind, const glm::vec3& from, const glm::vec3& to,
                                            std::span<glm::vec3> corners) {
    if (nav::NavMesh* m = mesh(kind)) return m->findPath(from, to, corners);
    // The straight segment needs two slots; a smaller span gets the default result and is not
    // written to.
    if (corners.size() < 2) return {};
    corners[0] = from;
    corners[1] = to;
    return {2, true};
}

bool NavigationService::nearestPoint(nav::AgentKind kind, const glm::vec3& point, glm::vec3& out,
                                     const glm::vec3& searchExtents) {
    out = point;
    if (nav::NavMesh* m = mesh(kind)) return m->nearestPoint(point, out, searchExtents);
    return true;
}

glm::vec3 NavigationService::projectOntoMesh(nav::AgentKind kind, const glm::vec3& point) {
    nav::NavMesh* m = currentMesh(kind);
    // Starts as the input, which is the answer when there is no mesh.
    glm::vec3 out = point;
    if (m) m->nearestPoint(point, out);
    return out;
}

bool NavigationService::raycast(nav::AgentKind kind, const glm::vec3& from, const glm::vec3& to,
                                nav::NavRayHit& hit) {
    if (nav::NavMesh* m = mesh(kind)) return m->raycast(from, to, hit);
    // Clears whatever an earlier query left in hit; the walk then ends at its target.
    hit = nav::NavRayHit{};
    hit.position = to;
    return false;
}

}  // namespace engine
