// The police and robot spawners, the vehicle guns, and the objects that remove or hide themselves.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "mission/world/DisableAfterTime.h"
#include "mission/world/VehicleGun.h"
#include "mission/world/police_Ai_instance.h"
#include "mission/world/robo_spawn.h"
#include "mission/world/vehicle_destruct.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_GameController.h"

namespace mission_world_testing {
namespace {

using Spawners = WorldFixture;

TEST_F(Spawners, ThePoliceModeShowsTheSpawnersPoliceCar) {
    struct Case {
        int mode;
        bool shown;
    };
    for (const Case c : {Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        h_.store().setInt(keys::kMode, c.mode);
        // As a scene load builds it: everything exists before any create or start hook.
        engine::Node* level = node("Level");
        level->setActive(false);
        level->createChild("GameController")->addComponent<ZN_GameController>();
        engine::Node* car = level->createChild("PoliceCar");
        car->setActive(false);
        auto* spawner = level->createChild("PoliceSpawner")->addComponent<police_Ai_instance>();
        spawner->police_car = car;
        level->setActive(true);
        frames(2);
        EXPECT_EQ(car->activeSelf(), c.shown);
        EXPECT_EQ(police_Ai_instance::instance(h_.runtime()), spawner);
        level->destroy();
        frames(1);
        EXPECT_EQ(police_Ai_instance::instance(h_.runtime()), nullptr);
        EXPECT_FALSE(ShellServices::policeProvider().installed()) << "the hook goes with its spawner";
    }
}

TEST_F(Spawners, PoliceBringsInAShownCopyOfTheHiddenCarAtTheSpawnPoint) {
    auto* spawner = node("PoliceSpawner")->addComponent<police_Ai_instance>();
    engine::Node* car = hidden("PoliceCar");
    car->createChild("Siren");
    spawner->police_car = car;
    engine::Node* spawn = node("PoliceSpawn", glm::vec3(3.0f, 0.0f, 8.0f));
    spawn->setRotation(engine::quatFromEuler(glm::vec3(0.0f, 90.0f, 0.0f)));
    spawner->police_spawn = spawn;

    engine::Node* copy = spawner->Police();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, car);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_NE(copy->find("Siren"), nullptr);
    EXPECT_EQ(copy->position(), spawn->position());
    EXPECT_NEAR(glm::dot(copy->rotation(), spawn->rotation()), 1.0f, 1e-5f);
    EXPECT_FALSE(car->activeSelf()) << "the original keeps waiting for the police mode";
    ASSERT_TRUE(ShellServices::policeProvider().installed());
    EXPECT_EQ(ShellServices::police().PoliceCar(), car);

    spawner->police_spawn = {};
    engine::log::Capture capture;
    EXPECT_EQ(spawner->Police(), nullptr);
    EXPECT_EQ(
        capture.count(
            engine::log::Level::Warn,
            "police_Ai_instance at /PoliceSpawner: police_car or police_spawn is not set; no police car"),
        1);
}

TEST_F(Spawners, ASpawnerIsTheInstanceOfItsOwnRuntimeOnly) {
    auto* spawner = node("Spawner")->addComponent<robo_spawn>();
    engine::testing::Harness other;
    EXPECT_EQ(robo_spawn::instance(other.runtime()), nullptr);
    EXPECT_EQ(robo_spawn::instance(h_.runtime()), spawner);
}

TEST_F(Spawners, TheLatestRobotSpawnerIsTheInstanceAndSpawnsAtItsPoint) {
    engine::Template robot;
    auto* first = node("First")->addComponent<robo_spawn>();
    auto* second = node("Second")->addComponent<robo_spawn>();
    EXPECT_EQ(robo_spawn::instance(h_.runtime()), second);
    second->robo = bareTemplate(robot, "EnemyRobot");
    second->_robo_ai_spawn = node("Spawn", glm::vec3(-6.0f, 1.0f, 2.0f));
    engine::Node* copy = robo_spawn::instance(h_.runtime())->robot();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position(), glm::vec3(-6.0f, 1.0f, 2.0f));
    EXPECT_EQ(first->robot(), nullptr);  // no template set: nothing, with a warning
    second->node()->destroy();
    frames(1);
    EXPECT_EQ(robo_spawn::instance(h_.runtime()), nullptr);
}

class VehicleGuns : public WorldFixture {
protected:
    /// A gun measuring from the origin to a target `range` metres away along x.
    template <class Gun>
    Gun* gun(float range) {
        engine::Node* car = node("Car");
        car->createChild("Body");
        auto* g = car->addComponent<Gun>();
        g->shotTemplate = bareTemplate(shot_, "Shot");
        g->fireslot = node("Muzzle", glm::vec3(0.0f, 1.0f, 2.0f), car);
        g->fireslot->setRotation(engine::quatFromEuler(glm::vec3(0.0f, 45.0f, 0.0f)));
        g->one = car;
        target_ = node("Player", glm::vec3(range, 0.0f, 0.0f));
        g->two = target_;
        return g;
    }

    template <class Gun>
    void firesWithinTwentyMetres() {
        for (const float range : {20.0f, 20.01f, 5.0f, 0.0f}) {
            SCOPED_TRACE("at " + std::to_string(range) + " m");
            VehicleGun* g = gun<Gun>(range);
            frames(1);
            EXPECT_FLOAT_EQ(g->distance, range);
            EXPECT_EQ(countRoots("Shot"), range <= 20.0f ? 1 : 0);
            clear();
        }
    }

    /// Removes everything from the scene.
    void clear() {
        for (std::size_t i = 0; i < scene_->rootCount(); ++i)
            scene_->root(i)->destroy();
        frames(1);
    }

    engine::Template shot_;
    engine::Node* target_ = nullptr;
};

TEST_F(VehicleGuns, BothGunsFireAtTwentyMetresAndNotBeyond) {
    firesWithinTwentyMetres<vehicle_fire>();
    firesWithinTwentyMetres<vehicle_fire_new>();
}

TEST_F(VehicleGuns, AGunFiresEveryFifthOfASecondFromTheMuzzleWhileTheTargetIsInRange) {
    VehicleGun* g = gun<vehicle_fire>(30.0f);
    seconds(0.5f);
    EXPECT_EQ(countRoots("Shot"), 0);
    EXPECT_FLOAT_EQ(g->distance, 30.0f);

    target_->setPosition(glm::vec3(10.0f, 0.0f, 0.0f));
    seconds(0.15f);  // the next measurement, 0.6 s after the start, fires
    ASSERT_EQ(countRoots("Shot"), 1);
    engine::Node* shot = scene_->find("Shot");
    EXPECT_EQ(shot->position(), g->fireslot->position());
    EXPECT_NEAR(glm::dot(shot->rotation(), g->fireslot->rotation()), 1.0f, 1e-5f);
    seconds(0.8f);  // 0.8, 1.0, 1.2 and 1.4 s after the start
    EXPECT_EQ(countRoots("Shot"), 5);
    EXPECT_FLOAT_EQ(g->distance, 10.0f);
}

TEST_F(VehicleGuns, DisablingAGunOrHidingItsObjectRemovesTheObjectAndItsFiring) {
    auto check = [this](VehicleGun* g, bool hideObject) {
        frames(1);
        ASSERT_EQ(countRoots("Shot"), 1);
        if (hideObject) {
            g->node()->setActive(false);
        } else {
            g->setEnabled(false);
        }
        frames(1);
        EXPECT_EQ(scene_->find("Car"), nullptr);
        EXPECT_EQ(scene_->find("Car/Body"), nullptr);
        seconds(1.0f);
        EXPECT_EQ(countRoots("Shot"), 1) << "the schedule ends with the object";
        clear();
    };
    check(gun<vehicle_fire>(10.0f), false);
    check(gun<vehicle_fire_new>(10.0f), false);
    check(gun<vehicle_fire>(10.0f), true);
}

TEST_F(Spawners, AnEnabledVehicleDestructRemovesItsObjectAfterATenthOfASecond) {
    engine::Node* wreck = hidden("Wreck");
    wreck->addComponent<vehicle_destruct>();
    seconds(1.0f);
    ASSERT_NE(scene_->find("Wreck"), nullptr) << "nothing happens while it is not enabled";
    wreck->setActive(true);
    seconds(0.07f);
    EXPECT_NE(scene_->find("Wreck"), nullptr);
    seconds(0.05f);
    EXPECT_EQ(scene_->find("Wreck"), nullptr);
}

TEST_F(Spawners, DisableAfterTimeHidesItsObjectEachTimeItIsShown) {
    engine::Node* banner = hidden("Banner");
    auto* timer = banner->addComponent<DisableAfterTime>();
    timer->time = 1.5f;
    banner->setActive(true);
    seconds(1.45f);
    EXPECT_TRUE(banner->activeSelf());
    seconds(0.1f);
    EXPECT_FALSE(banner->activeSelf());

    // Shown again: a fresh wait; hidden by someone else meanwhile: the old wait is dropped.
    banner->setActive(true);
    seconds(1.0f);
    banner->setActive(false);
    banner->setActive(true);
    seconds(1.0f);
    EXPECT_TRUE(banner->activeSelf());
    seconds(0.55f);
    EXPECT_FALSE(banner->activeSelf());
}

}  // namespace
}  // namespace mission_world_testing
