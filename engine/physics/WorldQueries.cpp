// PhysicsWorld: ray casts, sphere casts and sphere overlaps. Bullet's broadphase finds the candidate
// objects; each candidate collider is then tested exactly in its own frame (ShapeGeometry).

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/detail/Checks.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::finite;
using detail::Frame;
using detail::toBt;

namespace {

// Answers ray, sphere-cast and sphere-overlap queries, singly or in batches. A public call
// validates its input, refreshes stale bounds, and turns the filter into a scope that stays fixed
// for the query. A broadphase walk then yields objects, forEachCollider splits them into admitted
// colliders, and an exact test in each collider's frame feeds a sink that keeps the nearest hit or
// collects all. Single queries share the world's queryStack, while batches give each thread its
// own scratch. The bounds must be refreshed before any walk, and before worker threads start, as
// those only read the world.
struct QueryScope {
    LayerMask mask;
    bool triggers;
    BodyId ignoreBody;
    const QueryExclusion* exclusion;
};

QueryScope scopeOf(const PhysicsWorld::Impl& w, const QueryFilter& filter) {
    return {filter.mask, w.hitsTriggers(filter), filter.ignoreBody, filter.exclusion};
}

// Passes both the ids and the user handles of collider and body to the exclusion. A free collider
// is presented with an invalid body id and body handle 0.
bool excluded(const PhysicsWorld::Impl& w, const QueryScope& scope, std::uint32_t slot,
              const ColliderRecord& c) {
    if (!scope.exclusion) return false;
    const BodyId body = c.body == detail::kNoSlot ? BodyId{} : w.bodyId(c.body);
    const std::uint64_t bodyHandle = c.body == detail::kNoSlot ? 0 : w.bodies[c.body].handle;
    return scope.exclusion->excludes(w.colliderId(slot), body, c.handle, bodyHandle);
}

// Calls `visit(slot, collider, shapeTransform)` for every collider of a broadphase object that the
// scope admits.
template <class Visit>
void forEachCollider(const PhysicsWorld::Impl& w, const btCollisionObject& object, const QueryScope& scope,
                     Visit&& visit) {
    const auto slot = static_cast<std::uint32_t>(object.getUserIndex());
    // The user index means a body slot or a collider slot depending on the kind, so the kind must
    // be tested before the index is used.
    if (object.getUserIndex2() == static_cast<int>(detail::ObjectKind::Body)) {
        const BodyRecord& b = w.bodies[slot];
        // Rejects the whole body when none of its layer bits are wanted; the children are still
        // tested one by one, as they may be on different layers.
        if ((b.layerBits & scope.mask) == 0 || w.bodyId(slot) == scope.ignoreBody) return;
        const btTransform& bodyTransform = b.rigid->getWorldTransform();
        // Triggers are not tested for here because they are not compound children; they arrive as
        // collider objects of their own.
        for (std::size_t i = 0; i < b.children.size(); ++i) {
            const ColliderRecord& c = w.colliders[b.children[i]];
            if ((layerBit(c.layer) & scope.mask) == 0 || excluded(w, scope, b.children[i], c)) continue;
            visit(b.children[i], c, bodyTransform * w.childTransform(b, i));
        }
        return;
    }
    const ColliderRecord& c = w.colliders[slot];
    if ((layerBit(c.layer) & scope.mask) == 0 || (c.trigger && !scope.triggers)) return;
    // A trigger attached to the ignored body is skipped as well, although it has a separate
    // object.
    if (c.body != detail::kNoSlot && w.bodyId(c.body) == scope.ignoreBody) return;
    if (excluded(w, scope, slot, c)) return;
    visit(slot, c, object.getWorldTransform());
}

// Copies ids and handles into the hit, so it holds no pointer into the world. For a free collider
// the body fields keep their defaults.
RaycastHit makeHit(const PhysicsWorld::Impl& w, std::uint32_t slot, const ColliderRecord& c,
                   const glm::vec3& point, const glm::vec3& normal, float distance) {
    RaycastHit hit;
    hit.collider = w.colliderId(slot);
    if (c.body != detail::kNoSlot) {
        hit.body = w.bodyId(c.body);
        hit.bodyHandle = w.bodies[c.body].handle;
    }
    hit.colliderHandle = c.handle;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    return hit;
}

bool byDistance(const RaycastHit& a, const RaycastHit& b) {
    // Equal distances fall back to the collider id, so the outcome does not depend on the order in
    // which the tree presents objects.
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider < b.collider;
}

// Checks a cast's inputs; logs what is wrong under `where`.
bool validCast(const char* where, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               glm::vec3& unit, float& length) {
    const float len = glm::length(direction);
    // Written as a negated comparison so that a NaN length is refused too; a plain len <= 1e-12f
    // would let it through.
    if (!finite(origin) || !finite(direction) || !(len > 1e-12f)) {
        log::error("PhysicsWorld::{}: origin must be finite and direction finite and non-zero", where);
        return false;
    }
    // The negated form rejects NaN along with negative values. Zero is allowed and infinity is
    // shortened below.
    if (!(maxDistance >= 0.0f)) {
        log::error("PhysicsWorld::{}: maxDistance must be >= 0, got {}", where, maxDistance);
        return false;
    }
    unit = direction / len;
    length = std::fmin(maxDistance, PhysicsWorld::kMaxQueryDistance);
    return true;
}

bool validRadius(const char* where, float radius) {
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        log::error("PhysicsWorld::{}: radius must be positive and finite, got {}", where, radius);
        return false;
    }
    return true;
}

// Runs a ray; `sink(slot, collider, point, normal, t)` receives each collider's entry. `limit` lets a
// nearest-hit sink shorten the remaining tests (and prune the tree walk).
template <class Sink>
void runRay(const PhysicsWorld::Impl& w, const glm::vec3& origin, const glm::vec3& dir,
            const QueryScope& scope, float& limit, detail::TreeStack& stack, Sink&& sink) {
    // walkSegment and the shape tests read `limit` by reference, so a sink that lowers it affects
    // every later test of the same walk.
    auto visitObject = [&](const btCollisionObject& object) {
        forEachCollider(
            w, object, scope, [&](std::uint32_t slot, const ColliderRecord& c, const btTransform& t) {
                const Frame f = Frame::of(t);
                geom::CastHit h;
                // The frame only rotates and shifts, so the unit direction stays unit length and
                // h.t is a world distance without conversion.
                if (detail::rayShape(c.resolved, f.toLocalPoint(origin), f.toLocalDirection(dir), limit, h)) {
                    sink(slot, c, origin + dir * h.t, f.toWorldDirection(h.normal), h.t);
                }
            });
    };
    // The 0.0f is the margin around the segment; runSphereCast passes its radius in the same
    // place.
    detail::walkSegment(*w.broadphase, origin, dir, limit, 0.0f, stack, visitObject);
}

template <class Sink>
void runSphereCast(const PhysicsWorld::Impl& w, const glm::vec3& origin, float radius, const glm::vec3& dir,
                   const QueryScope& scope, float& limit, detail::TreeStack& stack, Sink&& sink) {
    auto visitObject = [&](const btCollisionObject& object) {
        forEachCollider(
            w, object, scope, [&](std::uint32_t slot, const ColliderRecord& c, const btTransform& t) {
                const Frame f = Frame::of(t);
                const glm::vec3 o = f.toLocalPoint(origin);
                // A cast that starts inside the swept shape reports nothing, so initial overlap is
                // tested separately. It yields distance 0, the closest point on the shape and a
                // normal facing back along the cast, since no entry normal exists.
                if (detail::sphereOverlapsShape(c.resolved, *c.bulletShape, o, radius)) {
                    sink(slot, c, f.toWorldPoint(detail::closestPointShape(c.resolved, o)), -dir, 0.0f);
                    return;
                }
                geom::CastHit h;
                glm::vec3 contact;
                if (detail::sphereCastShape(c.resolved, *c.bulletShape, o, f.toLocalDirection(dir), radius,
                                            limit, h, contact)) {
                    sink(slot, c, f.toWorldPoint(contact), f.toWorldDirection(h.normal), h.t);
                }
            });
    };
    // The walk is widened by the radius, otherwise objects that the sphere touches but its centre
    // line misses would never be visited.
    detail::walkSegment(*w.broadphase, origin, dir, limit, radius, stack, visitObject);
}

// Writes `hit` only when something is found, so on false the caller's value is left as it was.
bool nearestRay(const PhysicsWorld::Impl& w, const glm::vec3& origin, const glm::vec3& dir, float length,
                const QueryScope& scope, detail::TreeStack& stack, RaycastHit& hit) {
    bool found = false;
    float limit = length;
    runRay(w, origin, dir, scope, limit, stack,
           [&](std::uint32_t slot, const ColliderRecord& c, const glm::vec3& p, const glm::vec3& n, float t) {
               RaycastHit candidate = makeHit(w, slot, c, p, n, t);
               // `found` is tested first because `hit` may hold leftovers from the caller until
               // the first candidate is stored.
               if (!found || byDistance(candidate, hit)) hit = candidate;
               found = true;
               // Hits at exactly t = limit still count, so a collider at the same distance can
               // still come through and win on its id.
               limit = hit.distance;
           });
    return found;
}

// Appends every collider overlapping the sphere to `out`, sorted by collider id.
void overlapInto(const PhysicsWorld::Impl& w, const glm::vec3& center, float radius, const QueryScope& scope,
                 detail::TreeStack& stack, std::vector<OverlapHit>& out) {
    // `out` may already hold results of earlier queries, as it does in a batch; remembering the
    // start keeps the sort from mixing them.
    const std::size_t first = out.size();
    auto visitObject = [&](const btCollisionObject& object) {
        forEachCollider(
            w, object, scope, [&](std::uint32_t slot, const ColliderRecord& c, const btTransform& t) {
                const Frame f = Frame::of(t);
                if (!detail::sphereOverlapsShape(c.resolved, *c.bulletShape, f.toLocalPoint(center), radius))
                    return;
                OverlapHit hit;
                hit.collider = w.colliderId(slot);
                if (c.body != detail::kNoSlot) {
                    hit.body = w.bodyId(c.body);
                    hit.bodyHandle = w.bodies[c.body].handle;
                }
                hit.colliderHandle = c.handle;
                out.push_back(hit);
            });
    };
    // The walk uses the cube around the sphere, so objects near its corners come up as candidates
    // and are dropped by the exact test.
    detail::walkBox(*w.broadphase, center - glm::vec3(radius), center + glm::vec3(radius), stack,
                    visitObject);
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const OverlapHit& a, const OverlapHit& b) { return a.collider < b.collider; });
}

bool validOverlap(const char* where, const glm::vec3& center, float radius) {
    if (!finite(center)) {
        log::error("PhysicsWorld::{}: centre must be finite", where);
        return false;
    }
    return validRadius(where, radius);
}

}  // namespace

// Cheap when nothing moved. It writes to the world, so batches call it on the caller's thread
// before any chunk runs.
void PhysicsWorld::Impl::refreshBounds() {
    if (!boundsStale) return;
    world->updateAabbs();
    boundsStale = false;
}

// The pool is made on first use, so a world that never runs a batch or asks for its thread count
// starts no pool. threadScratch is sized here too and must not be indexed earlier.
detail::WorkerPool& PhysicsWorld::Impl::workers() {
    if (!pool) {
        const int threads =
            settings.threadCount > 0 ? settings.threadCount : detail::WorkerPool::defaultThreadCount(4);
        pool = std::make_unique<detail::WorkerPool>(threads);
        threadScratch.resize(static_cast<std::size_t>(threads));
    }
    return *pool;
}

// Asking for the count creates the pool if there is none yet.
int PhysicsWorld::threadCount() const {
    return impl_->workers().threadCount();
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, const QueryFilter& filter) {
    glm::vec3 dir;
    float length;
    if (!validCast("raycast", ray.origin, ray.direction, ray.maxDistance, dir, length)) return false;
    impl_->refreshBounds();
    return nearestRay(*impl_, ray.origin, dir, length, scopeOf(*impl_, filter), impl_->queryStack, hit);
}

bool PhysicsWorld::linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit& hit,
                            const QueryFilter& filter) {
    if (!finite(from) || !finite(to)) {
        log::error("PhysicsWorld::linecast: both ends must be finite");
        return false;
    }
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    // Coinciding ends give no direction to cast along; that counts as a miss and is not logged,
    // unlike ends that are not finite.
    if (!(length > 1e-12f)) return false;
    impl_->refreshBounds();
    return nearestRay(*impl_, from, d / length, length, scopeOf(*impl_, filter), impl_->queryStack, hit);
}

std::size_t PhysicsWorld::raycastAll(const Ray& ray, std::vector<RaycastHit>& out,
                                     const QueryFilter& filter) {
    // Cleared before validation, so a refused query leaves an empty list and not the previous
    // results.
    out.clear();
    glm::vec3 dir;
    float length;
    if (!validCast("raycastAll", ray.origin, ray.direction, ray.maxDistance, dir, length)) return 0;
    impl_->refreshBounds();
    const Impl& w = *impl_;
    // The sink never lowers this limit, so every collider within the length is reported, each with
    // its entry hit only.
    float limit = length;
    runRay(w, ray.origin, dir, scopeOf(w, filter), limit, impl_->queryStack,
           [&](std::uint32_t slot, const ColliderRecord& c, const glm::vec3& p, const glm::vec3& n, float t) {
               out.push_back(makeHit(w, slot, c, p, n, t));
           });
    // The walk delivers hits in tree order, so they are put in order of distance only at the end.
    std::sort(out.begin(), out.end(), byDistance);
    return out.size();
}

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, RaycastHit& hit, const QueryFilter& filter) {
    glm::vec3 dir;
    float length;
    if (!validCast("sphereCast", origin, direction, maxDistance, dir, length)) return false;
    if (!validRadius("sphereCast", radius)) return false;
    impl_->refreshBounds();
    const Impl& w = *impl_;
    bool found = false;
    float limit = length;
    runSphereCast(
        w, origin, radius, dir, scopeOf(w, filter), limit, impl_->queryStack,
        [&](std::uint32_t slot, const ColliderRecord& c, const glm::vec3& p, const glm::vec3& n, float t) {
            RaycastHit candidate = makeHit(w, slot, c, p, n, t);
            // Colliders overlapped at the start all have distance 0, so among them the lowest id
            // wins.
            if (!found || byDistance(candidate, hit)) hit = candidate;
            found = true;
            limit = hit.distance;
        });
    return found;
}

// Colliders overlapped at the start come first, at distance 0, followed by those met along the
// way.
std::size_t PhysicsWorld::sphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                        float maxDistance, std::vector<RaycastHit>& out,
                                        const QueryFilter& filter) {
    out.clear();
    glm::vec3 dir;
    float length;
    if (!validCast("sphereCastAll", origin, direction, maxDistance, dir, length)) return 0;
    if (!validRadius("sphereCastAll", radius)) return 0;
    impl_->refreshBounds();
    const Impl& w = *impl_;
    float limit = length;
    runSphereCast(w, origin, radius, dir, scopeOf(w, filter), limit, impl_->queryStack,
                  [&](std::uint32_t slot, const ColliderRecord& c, const glm::vec3& p, const glm::vec3& n,
                      float t) { out.push_back(makeHit(w, slot, c, p, n, t)); });
    std::sort(out.begin(), out.end(), byDistance);
    return out.size();
}

std::size_t PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::vector<OverlapHit>& out,
                                        const QueryFilter& filter) {
    out.clear();
    if (!validOverlap("overlapSphere", center, radius)) return 0;
    impl_->refreshBounds();
    overlapInto(*impl_, center, radius, scopeOf(*impl_, filter), impl_->queryStack, out);
    return out.size();
}

// ---- Batches ------------------------------------------------------------------------------------------
// The caller's thread checks every query and refreshes the bounds; then the queries run in chunks, each
// only reading the world. The caller starts alone and measures the work per query on its first chunks;
// the other threads are woken only when the work left is worth their hand-over. Every query's results
// land in its own place, in query order, so a batch gives the same results at any thread count.

namespace {

constexpr std::size_t kChunkQueries = 8;

std::size_t chunksOf(std::size_t queries) {
    // Rounds up so that a partial last chunk counts. 20 queries give (20 + 7) / 8 = 3 chunks
    // covering [0, 8), [8, 16) and [16, 20), and 0 queries give 0 chunks.
    return (queries + kChunkQueries - 1) / kChunkQueries;
}

// A batch of `count` queries: runChunk(chunk, begin, end, thread) runs queries [begin, end).
template <class RunChunk>
class BatchJob final : public detail::ChunkedJob {
public:
    // Holds references to the caller's stack and to the chunk function, so both must outlive the
    // run; runBatch ensures this by keeping the job on its own stack.
    BatchJob(std::size_t count, std::uint64_t shareWork, const detail::TreeStack& callerStack,
             RunChunk& runChunk)
        : count_(count), shareWork_(shareWork), callerStack_(callerStack), runChunk_(runChunk) {}

    void runChunk(std::size_t chunk, int thread) override {
        const std::size_t begin = chunk * kChunkQueries;
        // The end is clipped to the count, as the last chunk may be short.
        runChunk_(chunk, begin, std::min(count_, begin + kChunkQueries), thread);
    }

    // The caller's work so far, per query, times the queries left.
    bool worthSharing(std::size_t chunksDone) override {
        // A threshold of 0 shares the batch without any measuring.
        if (shareWork_ == 0) return true;
        const std::size_t done = std::min(count_, chunksDone * kChunkQueries);
        // Nothing measured yet means no estimate, and this also avoids dividing by zero below.
        if (done == 0) return false;
        const double perQuery = static_cast<double>(callerStack_.work) / static_cast<double>(done);
        // With 20 queries, one chunk done and 400 units of work so far, that is 400 / 8 = 50 per
        // query and 50 * 12 = 600 left, so the batch is shared if the threshold is 600 or less.
        return perQuery * static_cast<double>(count_ - done) >= static_cast<double>(shareWork_);
    }

private:
    std::size_t count_;
    std::uint64_t shareWork_;
    const detail::TreeStack& callerStack_;
    RunChunk& runChunk_;
};

// Runs the batch's chunks on the world's threads; records the batch's work.
template <class RunChunk>
void runBatch(PhysicsWorld::Impl& w, std::size_t count, RunChunk& runChunk) {
    // Must come first, since it also sizes the threadScratch used on the next lines.
    detail::WorkerPool& pool = w.workers();
    // The counters carry over from the previous batch; left alone, they would inflate both the
    // estimate in worthSharing and the total below.
    for (detail::ThreadScratch& scratch : w.threadScratch)
        scratch.stack.work = 0;
    // Entry 0 is the scratch of the calling thread, the one whose work is measured.
    BatchJob<RunChunk> job(count, w.settings.batchShareWork, w.threadScratch[0].stack, runChunk);
    pool.run(chunksOf(count), job);
    w.lastBatchWork = 0;
    for (const detail::ThreadScratch& scratch : w.threadScratch)
        w.lastBatchWork += scratch.stack.work;
}

}  // namespace

// Returns the number of rays that hit. hits[i] belongs to rays[i], and extra room in `hits` is
// left untouched.
std::size_t PhysicsWorld::raycastBatch(std::span<const Ray> rays, std::span<RaycastHit> hits,
                                       const QueryFilter& filter) {
    if (hits.size() < rays.size()) {
        log::error("PhysicsWorld::raycastBatch: {} rays need as many hits, got room for {}", rays.size(),
                   hits.size());
        return 0;
    }
    Impl& w = *impl_;
    // Directions normalised here; a negative length marks a ray that is invalid (already logged).
    w.batchRays.resize(rays.size());
    for (std::size_t i = 0; i < rays.size(); ++i) {
        Ray& r = w.batchRays[i];
        r.origin = rays[i].origin;
        // The unit direction and the shortened length go straight into the stored ray, so the
        // threads neither validate nor normalise.
        if (!validCast("raycastBatch", rays[i].origin, rays[i].direction, rays[i].maxDistance, r.direction,
                       r.maxDistance)) {
            // Valid lengths are never negative, so -1 cannot be mistaken for one; a zero-length
            // ray remains valid and is still cast.
            r.maxDistance = -1.0f;
        }
    }
    w.refreshBounds();
    const QueryScope scope = scopeOf(w, filter);
    auto runChunk = [&](std::size_t, std::size_t begin, std::size_t end, int t) {
        for (std::size_t i = begin; i < end; ++i) {
            const Ray& r = w.batchRays[i];
            // Found in a local and stored once: the shared array's lines at the chunk's ends are written
            // by the neighbouring chunks' threads too.
            RaycastHit hit;
            if (r.maxDistance >= 0.0f)
                nearestRay(w, r.origin, r.direction, r.maxDistance, scope, w.threadScratch[t].stack, hit);
            // Stored for misses and invalid rays too, which overwrites old contents with a hit
            // whose collider is invalid; the count below depends on that.
            hits[i] = hit;
        }
    };
    runBatch(w, rays.size(), runChunk);
    // Stops at rays.size(), because entries past it were not written by this batch.
    return static_cast<std::size_t>(std::count_if(hits.begin(), hits.begin() + rays.size(),
                                                  [](const RaycastHit& h) { return h.collider.valid(); }));
}

// Each thread appends to its own list, and the lists are then joined in query order. ranges[i]
// tells where the hits of spheres[i] lie in `out`; the return value is the total number of hits,
// not of spheres.
std::size_t PhysicsWorld::overlapSphereBatch(std::span<const SphereQuery> spheres,
                                             std::vector<OverlapHit>& out, std::span<BatchRange> ranges,
                                             const QueryFilter& filter) {
    out.clear();
    if (ranges.size() < spheres.size()) {
        log::error("PhysicsWorld::overlapSphereBatch: {} spheres need as many ranges, got room for {}",
                   spheres.size(), ranges.size());
        return 0;
    }
    Impl& w = *impl_;
    w.batchValid.resize(spheres.size());
    for (std::size_t i = 0; i < spheres.size(); ++i)
        w.batchValid[i] = validOverlap("overlapSphereBatch", spheres[i].center, spheres[i].radius);
    w.refreshBounds();
    const QueryScope scope = scopeOf(w, filter);
    w.workers();  // sizes the per-thread lists
    for (detail::ThreadScratch& scratch : w.threadScratch)
        scratch.overlaps.clear();
    const std::size_t chunks = chunksOf(spheres.size());
    w.chunkThread.resize(chunks);
    w.chunkFirst.resize(chunks);
    auto runChunk = [&](std::size_t chunk, std::size_t begin, std::size_t end, int t) {
        std::vector<OverlapHit>& mine = w.threadScratch[t].overlaps;
        // Records which thread ran the chunk and where its hits start. A thread runs one chunk at
        // a time, so a chunk's hits are contiguous in that list.
        w.chunkThread[chunk] = t;
        w.chunkFirst[chunk] = static_cast<std::uint32_t>(mine.size());
        for (std::size_t i = begin; i < end; ++i) {
            // Offsets within this thread's list for now; made global below.
            ranges[i].first = static_cast<std::uint32_t>(mine.size());
            if (w.batchValid[i])
                overlapInto(w, spheres[i].center, spheres[i].radius, scope, w.threadScratch[t].stack, mine);
            // For a skipped sphere the list has not grown, so the count is 0.
            ranges[i].count = static_cast<std::uint32_t>(mine.size()) - ranges[i].first;
        }
    };
    runBatch(w, spheres.size(), runChunk);
    // The chunks' hits in chunk order, wherever each ran.
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        const std::vector<OverlapHit>& list = w.threadScratch[w.chunkThread[chunk]].overlaps;
        const std::size_t begin = chunk * kChunkQueries;
        const std::size_t end = std::min(spheres.size(), begin + kChunkQueries);
        const std::uint32_t first = w.chunkFirst[chunk];
        // Has to be read before the loop below rewrites the ranges, while they still hold offsets
        // within the thread's list.
        const std::uint32_t last = ranges[end - 1].first + ranges[end - 1].count;
        const auto base = static_cast<std::uint32_t>(out.size());
        for (std::size_t i = begin; i < end; ++i)
            ranges[i].first = ranges[i].first - first + base;
        out.insert(out.end(), list.begin() + first, list.begin() + last);
    }
    return out.size();
}

}  // namespace engine::physics
