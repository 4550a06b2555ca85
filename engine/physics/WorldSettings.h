#pragma once
// World-wide physics settings.

#include <cstdint>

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
    /// Threads that run batched queries (the caller's included); 0: the processors the process may run
    /// on (its CPU affinity), at most 4.
    int threadCount = 0;
    /// A batched query wakes the other threads only while the work left in it is at least this much:
    /// below it the hand-over costs more than the threads save. One unit is one broadphase tree node
    /// visited; the batch's first queries, run on the calling thread, measure the work per query.
    /// 0: share every batch of more than one chunk of queries (for tests and measurements).
    std::uint64_t batchShareWork = kDefaultBatchShareWork;

    /// Measured with the physics benchmark's ray batches (about 14 ns and 23 units a ray): a batch
    /// shared from its start broke even at about 1700 units (75 rays, 25 us); half again of margin.
    static constexpr std::uint64_t kDefaultBatchShareWork = 2500;
};

}  // namespace engine::physics
