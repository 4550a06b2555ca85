// Query exclusion (a body, or whatever an exclusion rejects), segment queries, and batched rays and
// overlaps that must give exactly what the single queries give, at any thread count; the batches' threads:
// as many as the process may run on, woken only for batches worth sharing.

#include <gtest/gtest.h>

#include <sched.h>

#include <filesystem>
#include <random>

#include "PhysicsFixture.h"

namespace engine::physics {
namespace {

// A row of unit boxes along +z at z = 2, 4, 6 (handles 1, 2, 3), on bodies.
struct Row {
    // Box i is centred at z = 2(i + 1) with half size 0.5, so the first spans z = 1.5 to 2.5.
    // Colliders get handles 1 to 3 and bodies 100 to 102, so one kind cannot be mistaken for the
    // other.
    explicit Row(const WorldSettings& settings = {}) : world(settings) {
        for (int i = 0; i < 3; ++i) {
            BodyDesc b;
            b.type = BodyType::Kinematic;
            b.pose.position = {0, 0, 2.0f * static_cast<float>(i + 1)};
            b.userHandle = 100 + i;
            bodies[i] = world.createBody(b);
            ColliderDesc c;
            c.shape = ColliderShape::box(glm::vec3(1.0f));
            c.userHandle = static_cast<std::uint64_t>(i + 1);
            colliders[i] = world.createCollider(c, bodies[i]);
        }
    }
    PhysicsWorld world;
    BodyId bodies[3];
    ColliderId colliders[3];
};

// Decides by the collider's handle alone. The default of 0 matches no collider of a Row, so the
// handle must be set before it rejects anything.
struct RejectHandle final : QueryExclusion {
    std::uint64_t handle = 0;
    bool excludes(ColliderId, BodyId, std::uint64_t colliderHandle, std::uint64_t) const override {
        return colliderHandle == handle;
    }
};

TEST(QueryExclusion, EveryQueryKindPassesOverTheIgnoredBodyAndExcludedColliders) {
    Row row;
    RejectHandle rejectSecond;
    rejectSecond.handle = 2;
    QueryFilter ignoreFirst;
    ignoreFirst.ignoreBody = row.bodies[0];
    QueryFilter both = ignoreFirst;
    // The filter keeps the address, and the copies in the cases below share it, so rejectSecond
    // must outlive the queries.
    both.exclusion = &rejectSecond;

    struct Case {
        const char* name;
        QueryFilter filter;
        ColliderId nearest;
        std::size_t all;
    };
    // Ignoring body 0 leaves the boxes at z = 4 and 6, so the second is nearest; rejecting handle
    // 2 as well leaves just the third.
    const Case cases[] = {{"none", {}, row.colliders[0], 3},
                          {"ignore body", ignoreFirst, row.colliders[1], 2},
                          {"ignore body and exclusion", both, row.colliders[2], 1}};
    std::vector<RaycastHit> hits;
    std::vector<OverlapHit> overlaps;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(row.world.raycast({{0, 0, -5}, {0, 0, 1}, 50}, hit, c.filter));
        EXPECT_EQ(hit.collider, c.nearest);
        ASSERT_TRUE(row.world.sphereCast({0, 0, -5}, 0.3f, {0, 0, 1}, 50, hit, c.filter));
        EXPECT_EQ(hit.collider, c.nearest);
        ASSERT_TRUE(row.world.linecast({0, 0, -5}, {0, 0, 20}, hit, c.filter));
        EXPECT_EQ(hit.collider, c.nearest);
        EXPECT_EQ(row.world.raycastAll({{0, 0, -5}, {0, 0, 1}, 50}, hits, c.filter), c.all);
        EXPECT_EQ(row.world.sphereCastAll({0, 0, -5}, 0.3f, {0, 0, 1}, 50, hits, c.filter), c.all);
        // The sphere spans z = 1 to 7 and the boxes z = 1.5 to 6.5, so without a filter it touches
        // all three and the count matches that of the ray.
        EXPECT_EQ(row.world.overlapSphere({0, 0, 4}, 3.0f, overlaps, c.filter), c.all);
    }
}

TEST(QueryExclusion, LinecastStopsAtItsEnd) {
    Row row;
    RaycastHit hit;
    EXPECT_FALSE(row.world.linecast({0, 0, -5}, {0, 0, 1.4f}, hit));  // ends short of the first face
    ASSERT_TRUE(row.world.linecast({0, 0, 3}, {0, 0, 1}, hit));       // backwards onto the first box
    EXPECT_EQ(hit.collider, row.colliders[0]);
    // Going from z = 3 towards z = 1, the segment meets the far face at 2.5. The distance is in
    // world units: 0.5, not the fraction 0.25 of the segment's length of 2.
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
    EXPECT_FALSE(row.world.linecast({0, 0, -5}, {0, 0, -5}, hit));  // zero length: nothing, no error
}

// A crowd of capsules and boxes, with rays and spheres that cross it.
struct Crowd {
    explicit Crowd(int threads, std::uint64_t shareWork = WorldSettings::kDefaultBatchShareWork) {
        WorldSettings s;
        s.threadCount = threads;
        s.batchShareWork = shareWork;
        world = std::make_unique<PhysicsWorld>(s);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> xz(-20.0f, 20.0f);
        ColliderDesc ground;
        ground.shape = ColliderShape::box({60, 1, 60});
        ground.localPose.position = {0, -0.5f, 0};
        world->createCollider(ground);
        for (int i = 0; i < 200; ++i) {
            BodyDesc b;
            b.pose.position = {xz(rng), 1.0f + 0.01f * static_cast<float>(i), xz(rng)};
            const BodyId id = world->createBody(b);
            ColliderDesc c;
            c.shape = i % 3 ? ColliderShape::capsule(0.4f, 1.8f) : ColliderShape::box({1, 2, 1});
            world->createCollider(c, id);
        }
        for (int i = 0; i < 20; ++i)
            world->step(0.02f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < 300; ++i) {
            rays.push_back({{xz(rng), 1.0f + 3.0f * std::abs(unit(rng)), xz(rng)},
                            {unit(rng), -0.2f + 0.3f * unit(rng), unit(rng)},
                            40.0f});
            spheres.push_back({{xz(rng), 1.0f, xz(rng)}, 0.5f + 4.0f * std::abs(unit(rng))});
        }
    }
    std::unique_ptr<PhysicsWorld> world;
    std::vector<Ray> rays;
    std::vector<SphereQuery> spheres;
};

void expectSameHit(const RaycastHit& a, const RaycastHit& b) {
    EXPECT_EQ(a.collider, b.collider);
    EXPECT_EQ(a.body, b.body);
    EXPECT_EQ(a.point, b.point);
    EXPECT_EQ(a.normal, b.normal);
    EXPECT_EQ(a.distance, b.distance);
}

// Every batch shared (threshold 0), and repeated until the other threads did run some of its chunks.
TEST(BatchQueries, BatchesGiveTheSingleQueryResultsAtEveryThreadCount) {
    for (int threads : {1, 2, 3}) {
        SCOPED_TRACE(threads);
        Crowd crowd(threads, 0);
        PhysicsWorld& w = *crowd.world;
        EXPECT_EQ(w.threadCount(), threads);

        std::vector<RaycastHit> singleHits(crowd.rays.size());
        std::size_t expectedHits = 0;
        for (std::size_t i = 0; i < crowd.rays.size(); ++i)
            expectedHits += w.raycast(crowd.rays[i], singleHits[i]) ? 1 : 0;
        EXPECT_GT(expectedHits, 50u);
        std::vector<std::vector<OverlapHit>> singleOverlaps(crowd.spheres.size());
        std::size_t total = 0;
        for (std::size_t i = 0; i < crowd.spheres.size(); ++i)
            total += w.overlapSphere(crowd.spheres[i].center, crowd.spheres[i].radius, singleOverlaps[i]);
        EXPECT_GT(total, 300u);

        std::vector<RaycastHit> batch(crowd.rays.size());
        std::vector<OverlapHit> all;
        std::vector<BatchRange> ranges(crowd.spheres.size());
        for (int round = 0; round < 50; ++round) {
            EXPECT_EQ(w.raycastBatch(crowd.rays, batch), expectedHits);
            for (std::size_t i = 0; i < crowd.rays.size(); ++i) {
                SCOPED_TRACE(i);
                ASSERT_EQ(batch[i].collider.valid(), singleHits[i].collider.valid());
                expectSameHit(batch[i], singleHits[i]);
            }
            EXPECT_EQ(w.overlapSphereBatch(crowd.spheres, all, ranges), total);
            for (std::size_t i = 0; i < crowd.spheres.size(); ++i) {
                ASSERT_EQ(ranges[i].count, singleOverlaps[i].size()) << "sphere " << i;
                for (std::size_t k = 0; k < singleOverlaps[i].size(); ++k)
                    EXPECT_EQ(all[ranges[i].first + k].collider, singleOverlaps[i][k].collider);
            }
            if (threads == 1 || w.stats().helpedChunks > 0) break;
        }
        if (threads > 1) {
            EXPECT_GT(w.stats().helpedChunks, 0u) << "the other threads never ran a chunk";
        }
    }
}

// The number of threads this process runs now.
std::size_t processThreads() {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

TEST(BatchQueries, SmallBatchesRunOnTheCallingThreadAndLargeOnesAreShared) {
    Crowd crowd(2);
    PhysicsWorld& w = *crowd.world;
    const std::size_t threadsBefore = processThreads();

    // One robot's worth of sight rays: far below the work a hand-over costs.
    std::vector<RaycastHit> hits(crowd.rays.size() * 40);
    w.raycastBatch(std::span(crowd.rays).first(10), hits);
    EXPECT_LT(w.stats().lastBatchWork, WorldSettings::kDefaultBatchShareWork);
    EXPECT_EQ(w.stats().sharedBatches, 0u);
    EXPECT_EQ(processThreads(), threadsBefore) << "a worker thread was started for a small batch";

    // Many times the threshold's work: shared, with the same results as on one thread.
    std::vector<Ray> many;
    for (int copy = 0; copy < 40; ++copy)
        many.insert(many.end(), crowd.rays.begin(), crowd.rays.end());
    w.raycastBatch(many, hits);
    EXPECT_GT(w.stats().lastBatchWork, 4 * WorldSettings::kDefaultBatchShareWork);
    EXPECT_EQ(w.stats().sharedBatches, 1u);
    EXPECT_EQ(processThreads(), threadsBefore + 1);

    Crowd alone(1);
    std::vector<RaycastHit> expected(many.size());
    alone.world->raycastBatch(many, expected);
    for (std::size_t i = 0; i < many.size(); ++i) {
        SCOPED_TRACE(i);
        expectSameHit(hits[i], expected[i]);
    }
}

// Restores the calling thread's CPU affinity when it goes.
struct AffinityGuard {
    cpu_set_t saved;
    AffinityGuard() { EXPECT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0); }
    ~AffinityGuard() { sched_setaffinity(0, sizeof saved, &saved); }
    /// Pins the thread to the first `count` CPUs of the saved set; false when it has fewer.
    bool pinTo(int count) const {
        cpu_set_t pinned;
        CPU_ZERO(&pinned);
        int taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
            if (CPU_ISSET(cpu, &saved)) {
                CPU_SET(cpu, &pinned);
                ++taken;
            }
        }
        return taken == count && sched_setaffinity(0, sizeof pinned, &pinned) == 0;
    }
};

TEST(BatchQueries, TheDefaultThreadCountIsTheProcessorsTheProcessMayRunOn) {
    AffinityGuard guard;
    for (int cpus : {1, 2}) {
        SCOPED_TRACE(cpus);
        if (!guard.pinTo(cpus)) {
            EXPECT_EQ(cpus, 2) << "cannot pin to one CPU";
            continue;
        }
        PhysicsWorld world;  // threadCount 0: the default
        EXPECT_EQ(world.threadCount(), cpus);
    }
}

TEST(BatchQueries, AnInvalidQueryFindsNothingAndTheOthersStillRun) {
    Row row;
    // The second ray has a zero direction and the third a NaN length; the first is valid and must
    // still be answered.
    const Ray rays[] = {
        {{0, 0, -5}, {0, 0, 1}, 50}, {{0, 0, -5}, {0, 0, 0}, 50}, {{0, 0, 3}, {0, 0, 1}, NAN}};
    RaycastHit hits[3];
    EXPECT_EQ(row.world.raycastBatch(rays, hits), 1u);
    EXPECT_EQ(hits[0].collider, row.colliders[0]);
    EXPECT_FALSE(hits[1].collider.valid());
    EXPECT_FALSE(hits[2].collider.valid());

    // The negative radius is the invalid one. The other sphere spans z = 3.8 to 4.2, inside the
    // second box.
    const SphereQuery spheres[] = {{{0, 0, 2}, -1.0f}, {{0, 0, 4}, 0.2f}};
    std::vector<OverlapHit> out;
    BatchRange ranges[2];
    EXPECT_EQ(row.world.overlapSphereBatch(spheres, out, ranges), 1u);
    EXPECT_EQ(ranges[0].count, 0u);
    ASSERT_EQ(ranges[1].count, 1u);
    EXPECT_EQ(out[ranges[1].first].collider, row.colliders[1]);

    // Too little room for the results: an error and nothing written.
    RaycastHit one[1];
    EXPECT_EQ(row.world.raycastBatch(rays, one), 0u);
    // Two spheres need two ranges, and the span offers one.
    EXPECT_EQ(row.world.overlapSphereBatch(spheres, out, std::span<BatchRange>(ranges, 1)), 0u);
}

}  // namespace
}  // namespace engine::physics
