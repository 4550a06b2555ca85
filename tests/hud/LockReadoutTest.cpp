// The locking weapon's line in the weapon list: its name and lock state, and a bar that fills
// over the locking time; hidden while no locking weapon is shown.

#include "combat/Module.h"
#include "engine/core/Time.h"
#include "hud/HUDLockReadout.h"
#include "tests/hud/HudFixture.h"

namespace Halden::Skirmish::Radar::testing {
namespace {

TEST_F(HudFixture, TheLockingWeaponShowsItsLockStateAndProgress) {
    engine::Node* vehicle = scene_->createRoot("Vehicle");
    engine::Node* pod = vehicle->createChild("Pod");
    pod->addComponent<Module>()->label = "Missile Pod";
    auto* locker = pod->createChild("Seeker")->addComponent<TargetLocker>();
    locker->lockingTime = 1.0f;

    engine::Node* list = canvasNode_->createChild("WeaponList");
    engine::Node* row = list->createChild("LockRow");
    auto* text = row->createChild("Label")->addComponent<engine::ui::Text>();
    auto* fill = row->createChild("Fill")->addComponent<engine::ui::Image>();
    auto* readout = list->addComponent<HUDLockReadout>();
    readout->vehicle = vehicle;
    readout->panel = row;
    readout->label = text;
    readout->progressFill = fill;
    h_.step();
    EXPECT_TRUE(row->activeSelf());
    EXPECT_EQ(text->text, "Missile Pod  NO LOCK");
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);

    locker->SetTarget(enemy("Enemy", {0, 0, 60}));
    h_.runUntil([&] { return locker->lockState == LockState::Locking; }, 0.5f);
    h_.advance(0.4f);
    EXPECT_EQ(text->text, "Missile Pod  LOCKING");
    const float elapsed = static_cast<float>(engine::Time::time()) - locker->lockStateChangeTime;
    EXPECT_NEAR(fill->fillAmount, elapsed, 0.02f);  // a one-second lock
    EXPECT_GT(fill->fillAmount, 0.3f);

    ASSERT_TRUE(h_.runUntil([&] { return locker->lockState == LockState::Locked; }, 2.0f));
    h_.step();
    EXPECT_EQ(text->text, "Missile Pod  LOCKED");
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);

    pod->setActive(false);  // unmounted: no locking weapon is shown
    h_.step();
    EXPECT_FALSE(row->activeSelf());
}

}  // namespace
}  // namespace Halden::Skirmish::Radar::testing
