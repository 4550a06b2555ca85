// The firing range end to end, from content: the turret's radar picks targets, its gimbal turns
// the laser, cannon and missile pod onto them, the shots destroy them and they come back.

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "combat/Damageable.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/testing/Harness.h"

namespace {

TEST(WeaponsRange, TheTurretDestroysTargetsThatThenComeBack) {
    app::registerAllTypes();
    engine::testing::Harness h;
    engine::log::Capture log;
    ASSERT_TRUE(h.load("WeaponsRange"));
    std::vector<Halden::Skirmish::Damageable*> targets;
    for (int i = 0; i < 5; ++i) {
        engine::Node* t = h.find("/Targets/Target" + std::to_string(i));
        ASSERT_NE(t, nullptr);
        targets.push_back(t->getComponent<Halden::Skirmish::Damageable>());
    }
    int destroyed = 0, restored = 0;
    for (auto* d : targets) {
        d->onDestroyed.connect([&] { ++destroyed; });
        d->onRestored.connect([&] { ++restored; });
    }
    h.advance(30.0f);
    EXPECT_GE(destroyed, 3) << "the turret should destroy targets within 30 s";
    EXPECT_GE(restored, 1) << "a destroyed target comes back after 3 s";
    EXPECT_EQ(log.countAtLeast(engine::log::Level::Warn), 0);
}

}  // namespace
