// Pools: reuse of switched-off copies, growth on demand, pools made on request, and the manager.

#include "ShotRange.h"

#include "combat/pooling/ObjectPool.h"
#include "engine/core/Log.h"

namespace Halden::Skirmish::testing {
namespace {

// Checks how the pool manager hands out copies: a switched-off copy is reused, and a new one is
// made only when none is free. A copy counts as in use for as long as its node is active, so
// switching it off is all it takes to return it. Tests fire through the range or ask the manager
// directly, then look at the returned node and the pool's list.
TEST(Pool, ReusesFreeCopiesAndGrowsWhenAllAreInUse) {
    ShotRange r;
    const engine::TemplateRef bullet = r.tmpl("projectiles/bullet");
    engine::Node* a = r.fire(bullet);
    r.h.step();  // the pool made on request makes its 3 starting units at its first frame
    Pooling::ObjectPool* pool = r.pools->GetObjectPool(bullet);
    // The copy made for the first request plus the three starting units gives four.
    EXPECT_EQ(pool->objectList.size(), 4u);
    EXPECT_EQ(pool->node()->name(), "bulletPool");

    std::vector<engine::Node*> inUse{a};
    for (int i = 0; i < 3; ++i)
        inUse.push_back(r.fire(bullet));
    EXPECT_EQ(pool->objectList.size(), 4u);
    // The first shot and the three from the loop occupy all four copies, so this fifth one forces
    // the pool to grow.
    inUse.push_back(r.fire(bullet));
    EXPECT_EQ(pool->objectList.size(), 5u) << "all in use: one more";
    for (engine::Node* n : inUse)
        EXPECT_TRUE(n->activeSelf());

    inUse[2]->setActive(false);
    EXPECT_EQ(r.fire(bullet), inUse[2]);
}

TEST(Pool, PoseIsSetBeforeTheCopyIsSwitchedOn) {
    ShotRange r;
    r.shooter->setPosition({3, 4, 5});
    engine::Node* shot = r.fire(r.tmpl("projectiles/bullet"));
    // No frame has run, so the position was taken at switch-on. Had the pose been set afterwards,
    // the first scan would sweep from the copy's old place.
    EXPECT_EQ(shot->getComponent<CollisionScanner>()->lastPosition, glm::vec3(3, 4, 5));
}

TEST(Pool, ByNameServesFromTheContentAndReportsAMissingTemplate) {
    ShotRange r;
    engine::Node* n = r.pools->Get("projectiles/bullet", glm::vec3(0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->activeSelf());
    engine::log::Capture log;
    // A missing template gives a null node and one logged error that contains the requested name.
    EXPECT_EQ(r.pools->Get("projectiles/no_such_shot", glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_EQ(log.countContaining(engine::log::Level::Error, "projectiles/no_such_shot"), 1);
}

TEST(Pool, ASecondManagerDestroysItsOwnObject) {
    ShotRange r;
    r.scene.createRoot("Second")->addComponent<Pooling::PoolManager>();
    r.h.step();
    EXPECT_EQ(Pooling::PoolManager::Instance, r.pools);
    EXPECT_EQ(r.h.find("/Second"), nullptr);
}

}  // namespace
}  // namespace Halden::Skirmish::testing
