#pragma once
// World-wide physics settings.

#include <glm/glm.hpp>

#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine::physics {

struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Whether queries with TriggerInteraction::UseWorldDefault report triggers.
    bool queriesHitTriggers = true;
    CollisionMatrix collisionMatrix;
    /// A dynamic body slower than both thresholds (m/s, rad/s) for 2 s falls asleep.
    float sleepLinearVelocity = 0.1f;
    float sleepAngularVelocity = 0.1f;
    /// Contact solver iterations per step, >= 1.
    int solverIterations = 10;
    /// The material of colliders created without one.
    PhysicsMaterial defaultMaterial;
    /// Threads that run batched queries (the caller's included); 0: the machine's cores, at most 4.
    int threadCount = 0;
};

}  // namespace engine::physics
