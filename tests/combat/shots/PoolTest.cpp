// Pools: reuse of switched-off copies, growth on demand, pools made on request, and the manager.

#include "ShotRange.h"

#include <algorithm>
#include <array>
#include <string>

#include "combat/pooling/ObjectPool.h"
#include "combat/projectiles/Detonator.h"
#include "combat/projectiles/ExplosionGenerator.h"
#include "combat/triggerables/ProjectileLauncher.h"
#include "engine/core/Log.h"

namespace Halden::Skirmish::testing {
namespace {

// Exercises pooled shots through the firing range: a shot asks the manager for a copy of a
// template, and the manager hands out a switched-off copy or has the pool make another. A copy
// counts as in use while its node is active, so switching it off is what returns it. The later
// tests cover the manager itself: one per runtime, not visible from another runtime, and found by
// its users in whatever order they start.
TEST(Pool, ReusesFreeCopiesAndGrowsWhenAllAreInUse) {
    ShotRange r;
    const engine::TemplateRef bullet = r.tmpl("projectiles/bullet");
    engine::Node* a = r.fire(bullet);
    r.h.step();  // the pool made on request makes its 3 starting units at its first frame
    Pooling::ObjectPool* pool = r.pools->GetObjectPool(bullet);
    // One copy was made for the first shot, before the pool's first frame, and that frame added
    // three more: 1 + 3 = 4.
    EXPECT_EQ(pool->objectList.size(), 4u);
    EXPECT_EQ(pool->node()->name(), "bulletPool");

    std::vector<engine::Node*> inUse{a};
    // These three shots use up the three free copies, so the size stays at 4 and only the shot
    // after them forces a fifth.
    for (int i = 0; i < 3; ++i)
        inUse.push_back(r.fire(bullet));
    EXPECT_EQ(pool->objectList.size(), 4u);
    inUse.push_back(r.fire(bullet));
    EXPECT_EQ(pool->objectList.size(), 5u) << "all in use: one more";
    for (engine::Node* n : inUse)
        EXPECT_TRUE(n->activeSelf());

    // With all five in use, this is the only free copy, so the next shot must return this very
    // node and not a new one.
    inUse[2]->setActive(false);
    EXPECT_EQ(r.fire(bullet), inUse[2]);
}

TEST(Pool, PoseIsSetBeforeTheCopyIsSwitchedOn) {
    ShotRange r;
    r.shooter->setPosition({3, 4, 5});
    engine::Node* shot = r.fire(r.tmpl("projectiles/bullet"));
    // No frame runs between the shot and this check, so the scanner took its position while being
    // switched on. Posing the copy afterwards would leave another start point here, and the first
    // scan would begin from the wrong place.
    EXPECT_EQ(shot->getComponent<CollisionScanner>()->lastPosition, glm::vec3(3, 4, 5));
}

TEST(Pool, ByNameServesFromTheContentAndReportsAMissingTemplate) {
    ShotRange r;
    engine::Node* n = r.pools->Get("projectiles/bullet", glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->activeSelf());
    // Capturing starts after the successful request, so the single error counted belongs to the
    // missing template.
    engine::log::Capture log;
    EXPECT_EQ(r.pools->Get("projectiles/no_such_shot", glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(log.countContaining(engine::log::Level::Error, "projectiles/no_such_shot"), 1);
}

TEST(Pool, ASecondManagerDestroysItsOwnObject) {
    ShotRange r;
    r.scene.createRoot("Second")->addComponent<Pooling::PoolManager>();
    r.h.step();
    EXPECT_EQ(r.h.runtime().single<Pooling::PoolManager>(), r.pools);
    // The whole node goes, not just the extra component, while the first manager stays registered
    // as the runtime's single one.
    EXPECT_EQ(r.h.find("/Second"), nullptr);
}

TEST(Pool, ARuntimeNeverReachesTheManagerOfAnother) {
    ShotRange withPools;
    engine::testing::Harness other;
    engine::Scene& scene = other.runtime().activate(std::make_unique<engine::Scene>("Bare"));
    engine::log::Capture log;
    auto* launcher = scene.createRoot("Launcher")->addComponent<ProjectileLauncher>();
    launcher->usePoolManager = true;
    // The template comes from the other range, which does have a manager, and both runtimes are
    // alive together. A lookup shared between runtimes would find that manager and leave the flag
    // on.
    launcher->projectileTemplate = withPools.tmpl("projectiles/bullet");
    other.step();
    EXPECT_FALSE(launcher->usePoolManager) << "no manager in its own scene";
    EXPECT_EQ(log.countContaining(engine::log::Level::Warn, "No PoolManager"), 1);
    EXPECT_EQ(other.runtime().singleIfAny<Pooling::PoolManager>(), nullptr);
    EXPECT_EQ(withPools.h.runtime().single<Pooling::PoolManager>(), withPools.pools);
}

TEST(Pool, EveryUserFindsTheManagerWhateverTheStartOrder) {
    engine::testing::Harness h;
    engine::Scene& scene = h.runtime().activate(std::make_unique<engine::Scene>("Range"));
    registerCombatTypes();
    enum Part { Manager, Launcher, Detonator_, Generator };
    const char* names[] = {"manager", "launcher", "detonator", "explosion generator"};
    // Ascending order again lets std::next_permutation run through all 24 orders. The values also
    // index names, so both lists must keep the same sequence.
    std::array<Part, 4> order{Manager, Launcher, Detonator_, Generator};
    do {
        std::string trace;
        for (Part p : order)
            trace += std::string(names[p]) + " ";
        SCOPED_TRACE(trace);
        // A new capture for each order keeps the warning count from carrying over.
        engine::log::Capture log;
        ProjectileLauncher* launcher = nullptr;
        Detonator* detonator = nullptr;
        ExplosionGenerator* generator = nullptr;
        std::vector<engine::Node*> made;
        // Roots made one after the other start in that order, as the roots of a loaded scene do.
        for (Part p : order) {
            engine::Node* n = scene.createRoot(names[p]);
            made.push_back(n);
            if (p == Manager) n->addComponent<Pooling::PoolManager>();
            if (p == Launcher) (launcher = n->addComponent<ProjectileLauncher>())->usePoolManager = true;
            if (p == Detonator_) (detonator = n->addComponent<Detonator>())->usePoolManager = true;
            if (p == Generator) (generator = n->addComponent<ExplosionGenerator>())->usePoolManager = true;
        }
        h.step();
        // A launcher that finds no manager switches this flag off, as the test above shows, so a
        // flag still on means the manager was found.
        EXPECT_TRUE(launcher->usePoolManager);
        EXPECT_TRUE(detonator->usePoolManager);
        EXPECT_TRUE(generator->usePoolManager);
        EXPECT_EQ(log.countAtLeast(engine::log::Level::Warn), 0);
        // The old manager must be gone before the next order. Otherwise users could find it
        // instead of the new one, and the new one would destroy itself as a second manager.
        for (engine::Node* n : made)
            n->destroy();
        h.step();
        EXPECT_EQ(h.runtime().singleIfAny<Pooling::PoolManager>(), nullptr);
    } while (std::next_permutation(order.begin(), order.end()));
}

}  // namespace
}  // namespace Halden::Skirmish::testing
