// Fire control: trigger indexes and groups on the triggerables manager, alternate fire, the
// repeater's patterns and exact rate at any frame rate, launchers, gun stats and timers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShotRange.h"
#include "combat/Module.h"
#include "combat/projectiles/DeactivateAfterLifetime.h"
#include "combat/triggerables/GunWeapon.h"
#include "combat/triggerables/ProjectileLauncher.h"
#include "combat/triggerables/Repeater.h"
#include "combat/triggerables/Timer.h"
#include "combat/triggerables/Triggerable.h"
#include "combat/triggerables/TriggerablesManager.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish::testing {
namespace {

// One shooter with a triggerables manager. Tests mount guns on it and read the journal to see
// which were started, stopped or fired once, and in what order.
struct FireControl : ::testing::Test {
    ShotRange r;
    TriggerablesManager* manager = nullptr;
    std::vector<std::string> journal;

    FireControl() {
        manager = r.shooter->addComponent<TriggerablesManager>();
        // Lets the manager start before any test mounts a triggerable on it.
        r.h.step();
    }

    // Mounts a bare triggerable whose events go to the journal. There is no weapon behind it, so
    // the tests see the manager's calls and nothing else.
    Triggerable* gun(const char* name, int defaultTrigger = 0) {
        auto* t = r.shooter->createChild(name)->addComponent<Triggerable>();
        // Set before mounting, since mounting files the triggerable under this index.
        t->defaultTrigger = defaultTrigger;
        std::string n = name;
        t->onStartTriggering.connect([this, n] { journal.push_back("start " + n); });
        t->onStopTriggering.connect([this, n] { journal.push_back("stop " + n); });
        t->onTriggerOnce.connect([this, n] { journal.push_back("once " + n); });
        manager->CreateMountedTriggerable(t);
        return t;
    }
};

TEST_F(FireControl, IndexesReachExactlyTheTriggerablesThatHoldThem) {
    gun("A");
    gun("B");
    gun("C", 1);  // default ordering 0: each new one goes to the front
    manager->StartTriggeringAtIndex(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"start B", "start A"}));
    EXPECT_TRUE(manager->IsTriggering(0));
    EXPECT_FALSE(manager->IsTriggering(1));
    journal.clear();
    manager->StopTriggeringAtIndex(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"stop B", "stop A"}));
    EXPECT_FALSE(manager->IsTriggering(0));

    // The arguments are group, slot and new index. Each gun was put at the front, so the slots are
    // C, B, A and slot 2 is A. Index 1 then reaches C before A, in slot order.
    manager->SetTriggerValue(0, 2, 1);  // A moves to index 1
    journal.clear();
    manager->TriggerOnce(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"once C", "once A"}));
}

TEST_F(FireControl, SwitchingTriggeringOffStopsEverythingAndBlocksStarts) {
    gun("A");
    manager->StartTriggeringAtIndex(0);
    journal.clear();
    manager->TriggeringEnabled(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"stop A"}));
    EXPECT_FALSE(manager->IsTriggering(0));
    // Ignored while triggering is off, so the journal still holds just the "stop A" from above.
    manager->StartTriggeringAtIndex(0);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(FireControl, TheLastOccupantLeavingStopsAllFiring) {
    gun("A");
    manager->StartTriggeringAtIndex(0);
    // Called directly in place of an occupant leaving. It must also forget the held indexes, or
    // the trigger would still count as pulled.
    manager->DeactivateModuleManager();
    EXPECT_EQ(journal.back(), "stop A");
    EXPECT_TRUE(manager->triggeredIndexes.empty());
}

TEST_F(FireControl, ATriggerRecordAlternatesBetweenItsTriggerables) {
    gun("A");
    gun("B");
    // A default trigger record covers index 0 and takes over its firing: the guns get single shots
    // in turn instead of a start.
    manager->triggers.push_back(Trigger{});
    manager->StartTriggeringAtIndex(0);
    EXPECT_TRUE(journal.empty()) << "no triggerable is started directly";
    r.h.advance(1.0f);
    // One second at 0.25 s per shot gives 4 shots, or 5 if one also falls on the end of the
    // second.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_LE(journal.size(), 5u) << "one shot per 0.25 s in total";
    for (std::size_t i = 1; i < journal.size(); ++i)
        EXPECT_NE(journal[i], journal[i - 1]) << "alternating";
}

TEST_F(FireControl, RemovingTheSelectedLastGroupClampsTheSelection) {
    gun("A");
    manager->AddTriggerGroup();
    // Group 0 exists from the start, so the added group is index 1. Removing it moves the
    // selection back to 0, and removing the last group leaves -1, where pulling a trigger must do
    // nothing.
    manager->SetSelectedTriggerGroup(1);
    manager->RemoveTriggerGroup(1);
    EXPECT_EQ(manager->SelectedTriggerGroupIndex(), 0);
    manager->RemoveTriggerGroup(0);
    EXPECT_EQ(manager->SelectedTriggerGroupIndex(), -1);
    manager->StartTriggeringAtIndex(0);
    EXPECT_TRUE(journal.empty());
}

// Counts shots and records their times. Repeaters write to it by reference, so it must stay alive
// as long as they can fire.
struct Shots {
    int count = 0;
    std::vector<double> times;
};

// Puts a repeater on a root node of its own. Several repeaters may share one Shots, which then
// counts them together.
Repeater* repeater(ShotRange& r, RepeaterMode mode, Shots& shots) {
    auto* rep = r.scene.createRoot("Repeater")->addComponent<Repeater>();
    rep->mode = mode;
    rep->OnAction.connect([&shots] {
        ++shots.count;
        shots.times.push_back(engine::Time::time());
    });
    return rep;
}

// At 144 fps an interval of 0.1 s is 14.4 frames. A repeater that restarted its clock on each
// firing frame would wait 15 frames and manage about 96 shots in 10 s, outside the tolerance, so
// the remainder has to carry over.
TEST(Repeater, AutomaticFireRateIsExactAtAnyFrameRate) {
    for (const float fps : {30.0f, 60.0f, 144.0f}) {
        ShotRange r(1.0f / fps);
        Shots shots;
        Repeater* rep = repeater(r, RepeaterMode::Automatic, shots);
        rep->interval = 0.1f;
        rep->StartTriggering();
        // Half a frame short of 10 s keeps the end clear of the shot due at that moment: shots at
        // 0, 0.1 and so on up to 9.9 s make 100.
        r.h.advance(10.0f - 0.5f / fps);
        rep->StopTriggering();
        EXPECT_NEAR(shots.count, 100, 1) << fps << " fps";
    }
}

TEST(Repeater, AutomaticPressedAndReleasedWithinAnIntervalFiresOnce) {
    ShotRange r;
    Shots shots;
    Repeater* rep = repeater(r, RepeaterMode::Automatic, shots);
    rep->StartTriggering();
    r.h.advance(0.05f);
    rep->StopTriggering();
    // The second press comes while the first shot's interval is still running, so it must not
    // fire, nor be kept for later; the full second below would show a delayed shot.
    rep->StartTriggering();
    rep->StopTriggering();
    r.h.advance(1.0f);
    EXPECT_EQ(shots.count, 1);
}

TEST(Repeater, ABurstCompletesOnceStartedAtItsInterval) {
    ShotRange r;
    Shots shots;
    Repeater* rep = repeater(r, RepeaterMode::Burst, shots);
    rep->burstSize = 3;
    rep->interval = 0.15f;
    rep->StartTriggering();
    // Letting go must not cut the burst short: the other two shots still come.
    rep->StopTriggering();  // released after the first shot
    r.h.advance(1.0f);
    ASSERT_EQ(shots.count, 3);
    // Shots are recorded at frame times, so each may be off by up to one frame.
    EXPECT_NEAR(shots.times[1] - shots.times[0], 0.15, 1.0 / 60.0 + 1e-6);
    EXPECT_NEAR(shots.times[2] - shots.times[0], 0.30, 1.0 / 60.0 + 1e-6);
    EXPECT_FALSE(rep->firingSequenceRunning);
}

// A burst repeats after two intervals plus the pause: 2 x 0.1 + 0.5 = 0.7 s. Shots fall at 0, 0.1,
// 0.7, 0.8 and 1.4 s, which is 5 by 1.45 s, and the one at 1.5 s makes 6.
TEST(Repeater, RepeatedBurstsWhileHeldPauseForTheBurstInterval) {
    ShotRange r;
    Shots shots;
    Repeater* rep = repeater(r, RepeaterMode::Burst, shots);
    rep->burstSize = 2;
    rep->interval = 0.1f;
    rep->repeatBurst = true;
    rep->burstInterval = 0.5f;
    rep->StartTriggering();
    r.h.advance(1.45f);  // bursts at 0, 0.7 and 1.4 s, two shots 0.1 s apart each
    EXPECT_EQ(shots.count, 5);
    r.h.advance(0.1f);
    EXPECT_EQ(shots.count, 6);
    rep->StopTriggering();
    r.h.advance(2.0f);
    EXPECT_EQ(shots.count, 6);
}

TEST(Repeater, TriggerOnceOnAutomaticFireIsOneShotWhenIdleAndNothingExtraWhileRunning) {
    {
        SCOPED_TRACE("alternate fire over two automatic guns");
        ShotRange r;
        auto* manager = r.shooter->addComponent<TriggerablesManager>();
        r.h.step();
        Shots shots;
        for (const char* name : {"Left", "Right"}) {
            Repeater* rep = repeater(r, RepeaterMode::Automatic, shots);
            auto* t = r.shooter->createChild(name)->addComponent<Triggerable>();
            // Wires the single-shot event alone. Each call must give one shot and leave the
            // automatic repeater idle, or the total would exceed the 8 due in 2 s.
            t->onTriggerOnce.connect([rep] { rep->TriggerOnce(); });
            manager->CreateMountedTriggerable(t);
        }
        manager->triggers.push_back(Trigger{});  // one shot per 0.25 s, the guns in turn
        manager->StartTriggeringAtIndex(0);
        r.h.advance(2.0f);
        EXPECT_NEAR(shots.count, 8, 1);
    }
    {
        SCOPED_TRACE("trigger-once on a held gun");
        ShotRange r;
        Shots shots;
        Repeater* rep = repeater(r, RepeaterMode::Automatic, shots);
        rep->interval = 0.1f;
        rep->StartTriggering();
        // The gun is already firing, so this must add nothing: shots at 0, 0.1 and so on up to 0.9
        // s make 10.
        rep->TriggerOnce();
        r.h.advance(1.0f - 0.5f / 60.0f);
        EXPECT_EQ(shots.count, 10) << "the held gun's own rate, nothing added";
    }
    {
        SCOPED_TRACE("held down within the trigger-once shot's interval");
        ShotRange r;
        Shots shots;
        Repeater* rep = repeater(r, RepeaterMode::Automatic, shots);
        rep->interval = 0.1f;
        rep->TriggerOnce();
        r.h.advance(0.05f);
        // Pressed 0.05 s after the single shot, so the next shot is due at 0.1 s. Firing on the
        // press instead would give shots at 0, 0.05, 0.15 and so on up to 0.95 s, which is 11.
        rep->StartTriggering();
        r.h.advance(0.95f - 0.5f / 60.0f);
        EXPECT_EQ(shots.count, 10) << "automatic fire goes on at the gun's rate";
        rep->StopTriggering();
        r.h.advance(0.5f);
        EXPECT_EQ(shots.count, 10);
    }
}

TEST(Launcher, LaunchesAPooledShotOwnedByItsVehicle) {
    ShotRange r;
    engine::Node* muzzle = r.shooter->createChild("Muzzle");
    muzzle->setLocalPosition({0, 0, 1.5f});
    auto* launcher = muzzle->addComponent<ProjectileLauncher>();
    launcher->projectileTemplate = r.tmpl("projectiles/bullet");
    launcher->usePoolManager = true;
    r.wall("Target", 15.0f);
    r.h.step();
    engine::Node* launched = nullptr;
    launcher->onProjectileLaunched.connect([&](engine::Node* n) { launched = n; });
    launcher->LaunchProjectile();
    ASSERT_NE(launched, nullptr);
    // No frame has passed since the launch, so the shot is still at the muzzle.
    EXPECT_EQ(launched->position(), muzzle->position());
    // The scanner is given the shooter's root, not the muzzle, as its owner.
    EXPECT_EQ(launched->getComponent<CollisionScanner>()->rootTransform.get(), r.shooter);
    EXPECT_EQ(launched->parent()->name(), "bulletPool");
}

TEST(Launcher, ShotsOwedByALongFrameLeaveSpacedAsIfFiredOnTime) {
    // One frame lasts 0.25 s while shots are due every 0.09 s, so a single frame owes two or three
    // of them.
    ShotRange r(0.25f);
    // The machine gun's parts: an automatic repeater at its interval launching pooled bullets.
    engine::Node* gun = r.scene.createRoot("MachineGun");
    auto* repeater = gun->addComponent<Repeater>();
    repeater->interval = 0.09f;
    auto* launcher = gun->createChild("Muzzle")->addComponent<ProjectileLauncher>();
    launcher->projectileTemplate = r.tmpl("projectiles/bullet");
    launcher->usePoolManager = true;
    repeater->OnAction.connect([launcher] { launcher->LaunchProjectile(); });
    r.h.step();
    struct Launch {
        std::uint64_t frame;
        engine::Node* shot;
        // Measured inside the launch event, before the shot moves on by itself, so it shows how
        // far ahead the launcher placed it.
        float along;      // distance along the firing line when launched
        float startTime;  // when its lifetime counts from
    };
    std::vector<Launch> launches;
    const glm::vec3 muzzle = launcher->node()->position();
    const glm::vec3 forward = launcher->node()->forward();
    launcher->onProjectileLaunched.connect([&](engine::Node* shot) {
        launches.push_back({engine::Time::frameCount(), shot, glm::dot(shot->position() - muzzle, forward),
                            shot->getComponent<DeactivateAfterLifetime>()->startTime});
    });
    repeater->StartTriggering();
    r.h.step(4);
    const float speed = 220.0f;  // the bullet's
    int sameFramePairs = 0;
    for (std::size_t i = 1; i < launches.size(); ++i) {
        if (launches[i].frame != launches[i - 1].frame) continue;
        ++sameFramePairs;
        // The earlier-due shot has flown one interval longer.
        EXPECT_NEAR(launches[i - 1].along - launches[i].along, speed * repeater->interval, 0.05f) << i;
        // The lifetime is shifted in the same way, so a shot launched late does not live longer
        // than one launched on time.
        EXPECT_NEAR(launches[i].startTime - launches[i - 1].startTime, repeater->interval, 1e-4f) << i;
    }
    EXPECT_GE(sameFramePairs, 4) << "2 to 3 shots fall due in each 0.25 s frame";
    // A shot placed beyond a wall still hits it: its scan starts at the muzzle.
    r.wall("Wall", 8.0f);
    repeater->StopTriggering();
    r.h.step();
    // Index of the first shot of the new press; the checks below leave out the earlier ones, which
    // flew before the wall was there.
    const std::size_t before = launches.size();
    repeater->StartTriggering();
    r.h.step();
    repeater->StopTriggering();
    ASSERT_GT(launches.size(), before + 1);
    EXPECT_GT(launches[before + 1].along, 8.0f) << "launched late, past the wall";
    r.h.step();
    for (std::size_t i = before; i < launches.size(); ++i)
        EXPECT_TRUE(launches[i].shot->getComponent<CollisionScanner>()->disabled) << "shot " << i << " hit";
    EXPECT_NEAR(launches.back().along, 0.0f, speed * repeater->interval)
        << "the last is at most one interval late";
}

TEST(Launcher, AnInheritedVelocityIsAddedToTheShotsOwn) {
    ShotRange r;
    auto* body = r.shooter->getComponent<engine::Rigidbody>();
    body->setIsKinematic(false);
    // Without gravity the shooter keeps the sideways velocity it is given while the frame is
    // stepped.
    body->setUseGravity(false);
    body->setVelocity({5, 0, 0});  // moving sideways while firing ahead
    auto* launcher = r.shooter->createChild("Muzzle")->addComponent<ProjectileLauncher>();
    launcher->projectileTemplate = r.tmpl("projectiles/bullet");
    launcher->usePoolManager = true;
    launcher->addLauncherVelocityToProjectile = true;
    r.h.step();
    engine::Node* shot = nullptr;
    launcher->onProjectileLaunched.connect([&](engine::Node* n) { shot = n; });
    // Read back just before launching instead of assuming the value set above.
    const glm::vec3 inherited = body->velocity();
    launcher->LaunchProjectile();
    ASSERT_NE(shot, nullptr);
    const glm::vec3 v = shot->getComponent<engine::Rigidbody>()->velocity();
    // The bullet's own 220 along z plus the shooter's 5 along x, roughly (5, 0, 220).
    EXPECT_NEAR(glm::distance(v, glm::vec3(0, 0, 220) + inherited), 0.0f, 1e-3f);
}

// Nothing is launched or stepped: damage and speed are read through the launcher's template, so
// they are available before the first shot.
TEST(GunWeapon, StatsComeFromTheProjectileTemplate) {
    ShotRange r;
    engine::Node* module = r.scene.createRoot("MachineGun");
    auto* weapon = module->addComponent<GunWeapon>();
    auto* launcher = module->createChild("Muzzle")->addComponent<ProjectileLauncher>();
    launcher->projectileTemplate = r.tmpl("projectiles/bullet");
    EXPECT_FLOAT_EQ(weapon->GetDamage(nullptr), 2.5f);
    EXPECT_FLOAT_EQ(weapon->GetSpeed(), 220.0f);
}

// Rounding down means 9.99 s shows as 00:09 and 0.4 s already shows as 00:00, while 65.5 s splits
// into 1 minute and 5 seconds.
TEST(Timer, DisplayTextTruncatesMinutesAndSeconds) {
    const std::pair<float, const char*> cases[] = {
        {65.5f, "01:05"}, {9.99f, "00:09"}, {600.0f, "10:00"}, {0.4f, "00:00"}, {59.0f, "00:59"}};
    for (const auto& [remaining, text] : cases)
        EXPECT_EQ(Timer::displayText(remaining), text) << remaining;
}

TEST(Timer, DelayedStartThenFinishes) {
    ShotRange r;
    auto* timer = r.scene.createRoot("Cooldown")->addComponent<Timer>();
    timer->duration = 1.0f;
    int finished = 0;
    std::string shown;
    timer->onTimerFinished.connect([&] { ++finished; });
    timer->onTimerDisplayUpdated.connect([&](const std::string& t) { shown = t; });
    timer->StartTimerDelayed(0.5f);
    // Just before the 0.5 s delay is over; the next step goes just past it.
    r.h.advance(0.45f);
    EXPECT_FALSE(timer->running);
    r.h.advance(0.1f);
    EXPECT_TRUE(timer->running);
    // About 0.95 s of the 1 s is left, which is cut down to 0 whole seconds.
    EXPECT_EQ(shown, "00:00");
    // Now at 1.55 s, past the end at 1.5 s. The event must have fired exactly once.
    r.h.advance(1.0f);
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace Halden::Skirmish::testing
