// The small motions levels are dressed with (spinning, facing, following) and the trigger logger.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "mission/world/Rotate.h"
#include "mission/world/look_at_player.h"
#include "mission/world/targetCameraFollow.h"
#include "mission/world/triger_get.h"

namespace mission_world_testing {
namespace {

using Motions = WorldFixture;

/// Moves its node to `to` in its first update.
struct Mover : engine::Component {
    glm::vec3 to{0.0f};
    void update() override { node()->setPosition(to); }
};

TEST_F(Motions, RotateSpinsAHundredDegreesASecondFromItsStartWithoutWrapping) {
    engine::Node* sign = node("Sign");
    sign->setEulerAngles(glm::vec3(0.0f, 30.0f, 0.0f));
    auto* spin = sign->addComponent<Rotate>();
    seconds(1.0f);
    EXPECT_NEAR(spin->angles().y, 130.0f, 0.01f);
    seconds(3.0f);
    EXPECT_NEAR(spin->angles().y, 430.0f, 0.05f);
    // The object faces the same way as at 70 degrees.
    const glm::vec3 expected = engine::quatFromEuler(glm::vec3(0.0f, 70.0f, 0.0f)) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(sign->forward(), expected), 0.0f, 1e-3f);
}

TEST_F(Motions, LookAtPlayerFacesItsTargetEveryFrame) {
    engine::Node* turret = node("Turret", glm::vec3(1.0f, 0.0f, 1.0f));
    engine::Node* target = node("Target", glm::vec3(11.0f, 0.0f, 11.0f));
    turret->addComponent<look_at_player>()->target = target;
    frames(1);
    EXPECT_NEAR(glm::distance(turret->forward(), glm::normalize(glm::vec3(1, 0, 1))), 0.0f, 1e-5f);
    target->setPosition(glm::vec3(1.0f, 0.0f, -9.0f));
    frames(1);
    EXPECT_NEAR(glm::distance(turret->forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
}

TEST_F(Motions, TheFollowerClosesItsFactorOfTheGapAfterTheFramesUpdates) {
    struct Case {
        float smothspeed;
        glm::vec3 after;
    };
    // Frames of 1/60 s: 6 closes a tenth of the gap; 120 would be twice the gap, so all of it.
    const Case cases[] = {
        {6.0f, {1.0f, 0.5f, 0.0f}}, {120.0f, {10.0f, 5.0f, 0.0f}}, {0.0f, {0.0f, 0.0f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smothspeed);
        engine::Node* player = node("Player", glm::vec3(-50.0f, 0.0f, 0.0f));
        // The player moves in its update; the follower must see where it went.
        player->addComponent<Mover>()->to = glm::vec3(10.0f, 0.0f, 0.0f);
        engine::Node* camera = node("Camera");
        auto* follow = camera->addComponent<targetCameraFollow>();
        follow->player = player;
        follow->offset = glm::vec3(0.0f, 5.0f, 0.0f);
        follow->smothspeed = c.smothspeed;
        frames(1);
        EXPECT_NEAR(glm::distance(camera->position(), c.after), 0.0f, 1e-4f);
        player->destroy();
        camera->destroy();
        frames(1);
    }
}

TEST_F(Motions, TrigerGetLogsWhatEntersItsTriggerAndWhatStartsTouchingIt) {
    const engine::log::Level before = engine::log::level();
    engine::log::setLevel(engine::log::Level::Debug);
    engine::log::Capture capture;
    engine::Node* zone = node("Zone");
    auto* box = zone->addComponent<engine::BoxCollider>();
    box->setSize(glm::vec3(2.0f));
    box->setIsTrigger(true);
    zone->addComponent<triger_get>();
    engine::Node* wall = node("Wall", glm::vec3(20.0f, 0.0f, 0.0f));
    wall->addComponent<engine::BoxCollider>()->setSize(glm::vec3(2.0f));
    wall->addComponent<triger_get>();

    body("Walker", glm::vec3(0.5f, 0.0f, 0.0f));
    body("Crate", glm::vec3(20.0f, 1.1f, 0.0f));
    frames(3);
    EXPECT_EQ(capture.count(engine::log::Level::Debug, "Walker"), 1);
    EXPECT_EQ(capture.count(engine::log::Level::Debug, "Crate"), 1);
    engine::log::setLevel(before);
}

}  // namespace
}  // namespace mission_world_testing
