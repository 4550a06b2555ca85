// Line of sight: the batched answers agree with one ray at a time, the ray ends at the target's
// aim point, a vehicle's own body is looked through, and remembered answers follow the refresh
// rule (a target that goes behind a building is lost, and found again, within one interval).

#include <random>

#include "engine/physics/scene/PhysicsService.h"
#include "radar/LineOfSight.h"
#include "tests/radar/RadarFixture.h"

namespace Halden::Skirmish::Radar::testing {
namespace {

using LineOfSightTest = RadarFixture;

bool tracks(const Tracker& r, const Trackable* t) {
    return std::find(r.targets.begin(), r.targets.end(), engine::Ref<Trackable>(const_cast<Trackable*>(t))) !=
           r.targets.end();
}

TEST_F(LineOfSightTest, BatchAgreesWithOneRayAtATime) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spot(-60.0f, 60.0f);
    for (int i = 0; i < 25; ++i)
        building({spot(random), 5, spot(random)}, {8, 10, 8});
    std::vector<Trackable*> bodies;
    for (int i = 0; i < 10; ++i)
        bodies.push_back(target("V" + std::to_string(i), {spot(random), 1, spot(random)}, &enemy_, true));
    frame();
    physics_->syncTransforms();
    LineOfSightBatch batch;
    std::vector<SightQuery> queries;
    for (int i = 0; i < 300; ++i) {
        SightQuery q;
        q.origin = {spot(random), 1.0f, spot(random)};
        const Trackable* to = bodies[static_cast<std::size_t>(i) % bodies.size()];
        const Trackable* own = bodies[static_cast<std::size_t>(i + 3) % bodies.size()];
        q.aimPoint = i % 3 ? to->node()->position() : glm::vec3(spot(random), 1.0f, spot(random));
        q.targetRoot = to->node();
        // Every fourth ray starts at another vehicle, whose body it must look through.
        if (i % 4 == 0) {
            q.origin = own->node()->position();
            q.ownBody = own->node()->getComponent<engine::Rigidbody>();
        }
        q.range = i % 5 ? 500.0f : 20.0f;
        queries.push_back(q);
        batch.add(q);
    }
    batch.resolve(physics_);
    std::vector<engine::RaycastHit> hits;
    int hidden = 0;
    for (std::size_t i = 0; i < queries.size(); ++i) {
        EXPECT_EQ(batch.visible(i), lineOfSightClear(queries[i], hits)) << "query " << i;
        hidden += batch.visible(i) ? 0 : 1;
    }
    EXPECT_GT(hidden, 30) << "the scene hides enough targets to mean something";
    EXPECT_LT(hidden, 270);
}

TEST_F(LineOfSightTest, RayEndsAtTheAimPointAndLooksThroughOwnBody) {
    building({0, 0, 50}, {40, 20, 2});
    struct Case {
        const char* what;
        glm::vec3 at;
        bool visible;
    };
    const Case cases[] = {
        {"in front of the building, nothing behind it counts", {0, 0, 40}, true},
        {"behind the building", {0, 0, 60}, false},
        {"beside the building", {40, 0, 60}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trackable* t = target("T", c.at, &enemy_);  // no body: only what stands before it matters
        Tracker* radar = tracker({}, {&enemy_});
        radar->lineOfSight = true;
        // The tracker's own body sits in front of it, in the line of every ray.
        engine::Node* hull = radar->node()->createChild("Hull");
        hull->setLocalPosition({0, 0, 4});
        hull->addComponent<engine::BoxCollider>()->setSize({30, 4, 2});
        radar->node()->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        radar->m_Rigidbody = radar->node()->getComponent<engine::Rigidbody>();
        frame();
        EXPECT_EQ(tracks(*radar, t), c.visible);
        t->node()->destroy();
        radar->node()->destroy();
        runtime_.flushDestroys();
    }
}

TEST_F(LineOfSightTest, NewCandidateIsCheckedAtOnce) {
    building({0, 0, 50}, {40, 20, 2});
    Trackable* hidden = target("Hidden", {0, 0, 600}, &enemy_, true);
    Trackable* open = target("Open", {60, 0, 600}, &enemy_, true);
    Tracker* radar = tracker({}, {&enemy_}, 100.0f);
    radar->lineOfSight = true;
    watch(*radar);
    sightInterval();
    EXPECT_TRUE(journal_.empty());
    hidden->node()->setPosition({0, 0, 60});
    open->node()->setPosition({60, 0, 60});
    frame();
    EXPECT_EQ(journal_, (std::vector<std::string>{"+Open"})) << "the hidden one never shows up";
    sightInterval();
    EXPECT_EQ(journal_, (std::vector<std::string>{"+Open"}));
}

// Several trackers, so that the pairs' checks fall at different frames of the interval; every
// one of them must lose the target, and find it again, within one interval.
TEST_F(LineOfSightTest, TargetBehindABuildingIsLostAndFoundWithinTheInterval) {
    struct Case {
        const char* what;
        bool everyFrame;
    };
    for (const Case c :
         {Case{"checks batched by the scene manager", true}, Case{"checks on the spot", false}}) {
        SCOPED_TRACE(c.what);
        engine::Node* wall = building({0, 0, 50}, {40, 20, 2});
        Trackable* t = target("T", {60, 0, 60}, &enemy_, true);
        std::vector<Tracker*> radars;
        for (int i = 0; i < 12; ++i) {
            Tracker* r = tracker({static_cast<float>(i) - 6.0f, 0, 0}, {&enemy_});
            r->lineOfSight = true;
            r->updateTargetsEveryFrame = c.everyFrame;
            radars.push_back(r);
        }
        const auto step = [&] {
            frame();
            if (!c.everyFrame) {
                for (Tracker* r : radars)
                    r->UpdateTrackedTargetsList();
            }
        };
        // Run every pair onto its steady schedule first.
        for (int i = 0; i < 40; ++i)
            step();
        for (Tracker* r : radars)
            ASSERT_TRUE(tracks(*r, t));
        const auto secondsUntil = [&](bool tracked) {
            const double start = engine::Time::time();
            std::vector<double> when(radars.size(), -1.0);
            for (int f = 0; f < 40; ++f) {
                step();
                for (std::size_t k = 0; k < radars.size(); ++k) {
                    if (when[k] < 0.0 && tracks(*radars[k], t) == tracked)
                        when[k] = engine::Time::time() - start;
                }
            }
            return when;
        };
        t->node()->setPosition({0, 0, 60});
        const std::vector<double> lost = secondsUntil(false);
        t->node()->setPosition({60, 0, 60});
        const std::vector<double> found = secondsUntil(true);
        const double limit = SightCache::kRefreshInterval + 1.0 / 60.0 + 1e-6;
        for (std::size_t k = 0; k < radars.size(); ++k) {
            EXPECT_GE(lost[k], 0.0) << "tracker " << k << " never lost it";
            EXPECT_LE(lost[k], limit) << "tracker " << k;
            EXPECT_GE(found[k], 0.0) << "tracker " << k << " never found it again";
            EXPECT_LE(found[k], limit) << "tracker " << k;
        }
        wall->destroy();
        t->node()->destroy();
        for (Tracker* r : radars)
            r->node()->destroy();
        runtime_.flushDestroys();
    }
}

// A crowd of trackers that all see the same crowd of targets: the rays per frame stay within one
// per tracker (the answers live longer instead), and the answers stay right: the target behind the
// building is never tracked, the one in the open always is, and one that steps out of cover is
// found within the stated lifetime.
TEST_F(LineOfSightTest, RaysPerFrameGrowLinearlyWithTheTrackers) {
    for (const int n : {8, 64}) {
        SCOPED_TRACE(n);
        engine::Node* wall = building({0, 0, 50}, {40, 20, 2});
        std::vector<engine::Node*> made{wall};
        Trackable* hidden = target("Hidden", {0, 0, 60}, &enemy_, true);
        Trackable* open = target("Open", {60, 0, 60}, &enemy_, true);
        made.push_back(hidden->node());
        made.push_back(open->node());
        for (int i = 2; i < n; ++i)
            made.push_back(target("T", {80.0f + 3.0f * static_cast<float>(i), 0, 60}, &enemy_, true)->node());
        std::vector<Tracker*> radars;
        for (int i = 0; i < n; ++i) {
            Tracker* r =
                tracker({static_cast<float>(i % 16) - 8.0f, 0, -static_cast<float>(i / 16)}, {&enemy_});
            r->lineOfSight = true;
            radars.push_back(r);
            made.push_back(r->node());
        }
        for (int f = 0; f < 120; ++f)
            frame();
        const std::uint64_t raysBefore = manager_->SightRaysCast();
        constexpr int kFrames = 120;
        for (int f = 0; f < kFrames; ++f) {
            frame();
            for (Tracker* r : radars) {
                ASSERT_FALSE(tracks(*r, hidden));
                ASSERT_TRUE(tracks(*r, open));
            }
        }
        const double perFrame = static_cast<double>(manager_->SightRaysCast() - raysBefore) / kFrames;
        EXPECT_GT(perFrame, 0.0);
        // One ray per tracker and frame, whatever the crowd (every pair of 64 at 0.25 s is 273).
        EXPECT_LE(perFrame, 1.1 * n) << "rays per frame";

        hidden->node()->setPosition({40, 0, 60});
        const double start = engine::Time::time();
        std::vector<double> found(radars.size(), -1.0);
        while (engine::Time::time() - start < 2.0 * SightCache::lifetime(static_cast<std::size_t>(n))) {
            frame();
            for (std::size_t k = 0; k < radars.size(); ++k) {
                if (found[k] < 0.0 && tracks(*radars[k], hidden)) found[k] = engine::Time::time() - start;
            }
        }
        const double limit = SightCache::lifetime(static_cast<std::size_t>(n)) + 1.0 / 60.0 + 1e-6;
        for (std::size_t k = 0; k < radars.size(); ++k) {
            EXPECT_GE(found[k], 0.0) << "tracker " << k << " never found it";
            EXPECT_LE(found[k], limit) << "tracker " << k;
        }
        for (engine::Node* node : made)
            node->destroy();
        runtime_.flushDestroys();
    }
}

TEST(SightCacheTest, ChecksOnceAnIntervalSpreadEvenlyOverIt) {
    SightCache cache(12345);
    constexpr int kPairs = 2000;
    for (int i = 0; i < kPairs; ++i)
        cache.grow();
    // All pairs newly seen in frame 1 at time 0, then 60 frames a second for three seconds.
    std::vector<int> checksPerFrame;
    std::vector<int> checksPerPair(kPairs, 0);
    std::uint64_t previous = 0;
    for (std::uint64_t frame = 1; frame <= 180; ++frame) {
        const double now = static_cast<double>(frame - 1) / 60.0;
        int checks = 0;
        for (int id = 0; id < kPairs; ++id) {
            SightCache::Entry& e = cache[static_cast<std::size_t>(id)];
            const bool newly = SightCache::newlySeen(e, frame, previous);
            EXPECT_EQ(newly, frame == 1);
            if (SightCache::needsCheck(e, frame, previous, now)) {
                cache.record(static_cast<std::size_t>(id), true, frame, now, newly);
                EXPECT_FALSE(SightCache::needsCheck(e, frame, previous, now)) << "checked twice in a frame";
                EXPECT_LE(e.due - now, SightCache::kRefreshInterval + 1e-9);
                ++checks;
                ++checksPerPair[static_cast<std::size_t>(id)];
            }
            e.seenFrame = frame;
        }
        previous = frame;
        checksPerFrame.push_back(checks);
    }
    EXPECT_EQ(checksPerFrame[0], kPairs) << "every new pair is checked at once";
    // From the second interval on the cost is flat: a 15th of the pairs each frame, give or take.
    const double even = kPairs / (SightCache::kRefreshInterval * 60.0);
    for (std::size_t f = 30; f < checksPerFrame.size(); ++f) {
        EXPECT_GT(checksPerFrame[f], even * 0.6) << "frame " << f;
        EXPECT_LT(checksPerFrame[f], even * 1.4) << "frame " << f;
    }
    for (int n : checksPerPair) {
        EXPECT_GE(n, 12);  // 3 s at one check per 0.25 s, plus the first
        EXPECT_LE(n, 14);
    }
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing
