/*
 * Answers whether one point can see a target, either for a single query or for a queued batch.
 * Both paths shorten the ray with rayLength and classify hits with judge, so one set of rules
 * decides them. The single path sorts the hits along the ray and takes the first decisive one. The
 * batch path asks for nearest hits only and re-casts the rays that met their own body. A batch is
 * used in the order clear, add, resolve, then visible.
 */
#include "radar/LineOfSight.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/physics/scene/Physics.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/Rigidbody.h"
#include "radar/BuildingOccupancy.h"

namespace Halden::Skirmish::Radar {
namespace {

// LookThrough settles nothing: the caller must go on to the next hit along the ray.
enum class Verdict { Visible, Hidden, LookThrough };

// The order of the tests matters. A hit without a rigidbody is settled first, so a null ownBody
// can never match. The target is tested before ownBody, so a body that is both counts as visible.
// Only a body on the targetRoot node itself counts as the target.
Verdict judge(const engine::RaycastHit& hit, const SightQuery& q) {
    if (!hit.rigidbody) return Verdict::Hidden;
    if (hit.rigidbody->node() == q.targetRoot) return Verdict::Visible;
    if (hit.rigidbody == q.ownBody) return Verdict::LookThrough;
    return Verdict::Hidden;
}

/// The ray's length: the range, cut at the aim point. Zero when the aim point is at the origin.
float rayLength(const SightQuery& q, glm::vec3& direction) {
    const glm::vec3 toTarget = q.aimPoint - q.origin;
    const float distance = glm::length(toTarget);
    // Dividing by a near-zero distance would give a useless direction, so `direction` stays as the
    // caller set it and must not be used when the result is 0.
    if (distance <= 1e-6f) return 0.0f;
    direction = toTarget / distance;
    // With the aim point 50 away and a range of 30 the ray is 30 long; with a range of 80 it is
    // 50.
    return std::min(q.range, distance);
}

bool throughBuilding(const SightQuery& q, const glm::vec3& direction, float length,
                     const BuildingOccupancy* buildings) {
    return buildings && buildings->blocks(q.origin, q.origin + direction * length, q.mask);
}

// How far past a looked-through hit the next round starts.
constexpr float kStepPast = 1e-3f;

}  // namespace

bool sightThroughBuilding(const SightQuery& q, const BuildingOccupancy& buildings) {
    glm::vec3 direction{0.0f};
    const float length = rayLength(q, direction);
    return length > 0.0f && throughBuilding(q, direction, length, &buildings);
}

bool lineOfSightClear(const SightQuery& q, std::vector<engine::RaycastHit>& hits) {
    glm::vec3 direction{0.0f};
    const float length = rayLength(q, direction);
    if (length <= 0.0f) return true;
    engine::Physics::RaycastAll(q.origin, direction, length, hits, q.mask,
                                engine::QueryTriggerInteraction::Ignore);
    // The loop below stops at the first decisive hit, which is the right one only when hits run
    // from near to far.
    std::sort(hits.begin(), hits.end(), [](const engine::RaycastHit& a, const engine::RaycastHit& b) {
        return a.distance < b.distance;
    });
    for (const engine::RaycastHit& hit : hits) {
        const Verdict v = judge(hit, q);
        if (v != Verdict::LookThrough) return v == Verdict::Visible;
    }
    return true;
}

void LineOfSightBatch::clear() {
    queries_.clear();
    visible_.clear();
}

// The slot starts as visible because resolve() writes nothing for a ray that meets no obstacle.
// The returned index holds until clear().
std::size_t LineOfSightBatch::add(const SightQuery& query) {
    queries_.push_back(query);
    visible_.push_back(1);
    return queries_.size() - 1;
}

void LineOfSightBatch::resolve(engine::PhysicsService* physics, const BuildingOccupancy* buildings) {
    raysCast_ = 0;
    pending_.clear();
    masks_.clear();
    for (std::size_t i = 0; i < queries_.size(); ++i) {
        glm::vec3 direction{0.0f};
        const float length = rayLength(queries_[i], direction);
        if (length <= 0.0f || !physics) continue;  // visible
        if (throughBuilding(queries_[i], direction, length, buildings)) {
            visible_[i] = 0;
            continue;
        }
        pending_.push_back({static_cast<std::uint32_t>(i), queries_[i].origin, length});
        // Each distinct mask is kept once, since a batched cast takes a single mask for all its
        // rays.
        if (std::find(masks_.begin(), masks_.end(), queries_[i].mask) == masks_.end())
            masks_.push_back(queries_[i].mask);
    }
    for (int round = 0; round < kMaxRounds && !pending_.empty(); ++round) {
        next_.clear();
        // Every mask reads the same pending_ and appends to next_, so the swap has to wait until
        // all masks are done.
        for (engine::physics::LayerMask mask : masks_)
            castRound(*physics, mask);
        pending_.swap(next_);
    }
    // Leftover rays start again from the query's original origin, and the all-hits cast passes any
    // number of own-body hits in one go.
    for (const Pending& p : pending_)
        visible_[p.query] = lineOfSightClear(queries_[p.query], allHits_) ? 1 : 0;
    raysCast_ += pending_.size();
}

void LineOfSightBatch::castRound(engine::PhysicsService& physics, engine::physics::LayerMask mask) {
    rays_.clear();
    rayOwner_.clear();
    for (std::size_t k = 0; k < pending_.size(); ++k) {
        const Pending& p = pending_[k];
        const SightQuery& q = queries_[p.query];
        if (q.mask != mask) continue;
        // The direction comes from the original query, so it stays the same in later rounds
        // although p.origin has moved. resolve() has already dropped queries whose two points
        // nearly coincide, which normalize could not handle.
        rays_.push_back({p.origin, glm::normalize(q.aimPoint - q.origin), p.length});
        rayOwner_.push_back(static_cast<std::uint32_t>(k));
    }
    if (rays_.empty()) return;
    raysCast_ += rays_.size();
    hits_.resize(rays_.size());
    engine::QueryOptions options;
    options.mask = mask;
    options.triggers = engine::QueryTriggerInteraction::Ignore;
    physics.raycastBatch(rays_, hits_, options);
    for (std::size_t r = 0; r < rays_.size(); ++r) {
        const Pending& p = pending_[rayOwner_[r]];
        const engine::RaycastHit& hit = hits_[r];
        if (!hit.collider) continue;  // nothing in the way
        const Verdict v = judge(hit, queries_[p.query]);
        if (v == Verdict::LookThrough) {
            // With 10 left and the own body hit at 2, the next ray starts 2.001 further along and
            // is 7.999 long. When nothing is left, the query keeps its visible mark.
            const float left = p.length - hit.distance - kStepPast;
            if (left > 0.0f)
                next_.push_back({p.query, p.origin + rays_[r].direction * (hit.distance + kStepPast), left});
            continue;
        }
        visible_[p.query] = v == Verdict::Visible ? 1 : 0;
    }
}

}  // namespace Halden::Skirmish::Radar
