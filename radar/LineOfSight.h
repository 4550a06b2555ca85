#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Layers.h"
#include "engine/physics/QueryTypes.h"
#include "engine/physics/scene/RaycastHit.h"

namespace engine {
class Node;
class PhysicsService;
class Rigidbody;
}  // namespace engine

namespace Halden::Skirmish::Radar {

class BuildingOccupancy;

/// One line-of-sight question: can `origin` see `targetRoot` at `aimPoint`?
///
/// The ray runs from `origin` towards `aimPoint`, against `mask` (trigger volumes are not
/// obstacles), for `range` but never past the aim point: what stands behind the target cannot
/// hide it. Hits are taken nearest first: static geometry blocks, the target's own body means
/// visible, `ownBody` is looked through, and any other body blocks. No blocking hit means visible.
struct SightQuery {
    glm::vec3 origin{0.0f};
    glm::vec3 aimPoint{0.0f};
    float range = 0.0f;
    engine::physics::LayerMask mask = engine::physics::kDefaultQueryMask;
    const engine::Rigidbody* ownBody = nullptr;
    const engine::Node* targetRoot = nullptr;
};

/// Answers one query at once with an all-hits ray; `hits` is the caller's reusable buffer.
bool lineOfSightClear(const SightQuery& query, std::vector<engine::RaycastHit>& hits);
/// Whether the query's ray would plainly run into a building of `buildings` (then it is hidden).
bool sightThroughBuilding(const SightQuery& query, const BuildingOccupancy& buildings);

/// Many queries answered together: every ray goes into the physics service's batched nearest-hit
/// cast (spread over its worker threads), one cast per distinct mask. A ray whose nearest hit is
/// its own body goes on from just past that hit in a further round; after kMaxRounds rounds the
/// few rays left are answered one by one. Buffers are reused: a batch no larger than an earlier
/// one allocates nothing.
class LineOfSightBatch {
public:
    static constexpr int kMaxRounds = 4;

    void clear();
    /// Queues `query`; its answer is visible(index) after resolve().
    std::size_t add(const SightQuery& query);
    std::size_t size() const { return queries_.size(); }
    /// Answers every queued query. Without a physics service everything is visible. With
    /// `buildings`, lines that plainly run through a building are answered hidden without a ray.
    void resolve(engine::PhysicsService* physics, const BuildingOccupancy* buildings = nullptr);
    bool visible(std::size_t index) const { return visible_[index] != 0; }
    /// Rays the last resolve() cast, every round and every one-by-one answer counted.
    std::size_t raysCast() const { return raysCast_; }

private:
    /// Casts the rays of `pending_` that use `mask`; settles them or queues them for the next round.
    void castRound(engine::PhysicsService& physics, engine::physics::LayerMask mask);

    struct Pending {
        std::uint32_t query;
        glm::vec3 origin;
        float length;  ///< left to the aim point (or the range)
    };

    std::vector<SightQuery> queries_;
    std::vector<std::uint8_t> visible_;
    std::vector<Pending> pending_, next_;
    std::vector<engine::physics::LayerMask> masks_;
    std::vector<engine::physics::Ray> rays_;
    std::vector<std::uint32_t> rayOwner_;  ///< index into pending_ of each ray
    std::vector<engine::RaycastHit> hits_;
    std::vector<engine::RaycastHit> allHits_;
    std::size_t raysCast_ = 0;
};

}  // namespace Halden::Skirmish::Radar
