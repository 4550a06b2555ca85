// The raycast vehicle on the real physics world: it stands on its wheels, speeds up with engine force,
// stops with the brakes, and turns the way it is steered.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "PoliceWorld.h"

namespace traffic::police::testing {
namespace {

TEST(RaycastVehicle, SettlesOnItsWheelsAndHoldsStill) {
    physics::PhysicsWorld world;
    addGround(world);
    auto car = addCar(world, {0.0f, 1.2f, 0.0f}, 0.0f);
    ASSERT_TRUE(car->valid());
    run(world, *car, 150);
    EXPECT_EQ(car->wheelsTouching(), 4);
    const physics::Pose pose = world.bodyPose(car->chassis());
    // Sprung, not on its belly (the box's bottom is 0.35 m below its centre) nor bouncing.
    EXPECT_GT(pose.position.y, 0.55f);
    EXPECT_LT(pose.position.y, 0.85f);
    EXPECT_LT(glm::length(world.velocity(car->chassis())), 0.05f);
    EXPECT_GT((pose.rotation * glm::vec3(0, 1, 0)).y, 0.999f);
}

TEST(RaycastVehicle, EngineForceSpeedsItUpAndBrakesStopIt) {
    physics::PhysicsWorld world;
    addGround(world);
    // The same run with two engine forces: the stronger one is faster after the same time.
    float speeds[2] = {0.0f, 0.0f};
    const float forces[2] = {800.0f, 2400.0f};
    for (int i = 0; i < 2; ++i) {
        auto car = addCar(world, {i * 10.0f, 0.8f, 0.0f}, 0.0f);
        run(world, *car, 50);
        car->setEngineForce(forces[i]);
        run(world, *car, 150);
        speeds[i] = car->forwardSpeed();
        EXPECT_EQ(car->wheelsTouching(), 4);
        // It went forwards, along +z, and stayed in its line.
        const physics::Pose pose = world.bodyPose(car->chassis());
        EXPECT_GT(pose.position.z, 5.0f);
        EXPECT_NEAR(pose.position.x, i * 10.0f, 0.3f);
        if (i == 1) {
            car->setEngineForce(0.0f);
            car->setBrake(3000.0f);
            run(world, *car, 150);
            EXPECT_LT(std::abs(car->forwardSpeed()), 0.2f);
            // The wheels stopped rolling with the car.
            const float rolled = car->wheelRotation(0);
            run(world, *car, 10);
            EXPECT_NEAR(car->wheelRotation(0), rolled, 0.05f);
        }
    }
    EXPECT_GT(speeds[0], 2.0f);
    EXPECT_GT(speeds[1], speeds[0] * 2.0f);
}

TEST(RaycastVehicle, SteeringTurnsItTheWayAsked) {
    // Positive steering turns towards the chassis' +x; the front wheels show the angle.
    for (const float steer : {0.4f, -0.4f}) {
        physics::PhysicsWorld world;
        addGround(world);
        auto car = addCar(world, {0.0f, 0.8f, 0.0f}, 0.0f);
        run(world, *car, 50);
        car->setEngineForce(500.0f);
        car->setSteering(steer);
        run(world, *car, 100);
        const physics::Pose pose = world.bodyPose(car->chassis());
        const glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
        // About a quarter of the way round a circle of wheelbase / tan(steer) = 6.4 m at this speed.
        std::printf("steer %.2f: heading %.3f rad, x %.2f m, speed %.2f\n", steer,
                    std::atan2(forward.x, forward.z), pose.position.x, car->forwardSpeed());
        EXPECT_GT(std::atan2(forward.x, forward.z) * steer, 0.3f * std::abs(steer)) << "steer " << steer;
        EXPECT_GT(pose.position.x * steer, 0.5f) << "steer " << steer;
        // Axles: rolling keeps them, steering swings the front ones.
        const glm::vec3 frontAxle = car->wheelLocalPose(0).rotation * glm::vec3(1, 0, 0);
        const glm::vec3 rearAxle = car->wheelLocalPose(2).rotation * glm::vec3(1, 0, 0);
        EXPECT_NEAR(std::atan2(-frontAxle.z, frontAxle.x), steer, 0.01f);
        EXPECT_NEAR(std::atan2(-rearAxle.z, rearAxle.x), 0.0f, 0.01f);
        EXPECT_NEAR(frontAxle.y, 0.0f, 1e-4f);
        // And the wheels rolled forwards with the car (about 3 m at 0.35 m radius).
        EXPECT_GT(car->wheelRotation(2), 6.0f);
    }
}

TEST(RaycastVehicle, ANonDynamicChassisIsRefused) {
    physics::PhysicsWorld world;
    physics::BodyDesc desc;
    desc.type = physics::BodyType::Kinematic;
    const physics::BodyId body = world.createBody(desc);
    const auto wheels = carWheels();
    physics::RaycastVehicle car(world, body, wheels);
    EXPECT_FALSE(car.valid());
    car.setEngineForce(1000.0f);
    car.update(kStep);  // does nothing, and does not crash
    EXPECT_EQ(car.wheelsTouching(), 0);
}

}  // namespace
}  // namespace traffic::police::testing
