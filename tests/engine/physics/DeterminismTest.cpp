// The same scene and inputs give bit-identical body states: two worlds run side by side (so hidden
// shared state would show) for 600 steps must hash the same, and a tiny change must change the hash.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {
namespace {

// Runs one scripted scene in several worlds and reduces each run to a single 64-bit number. The
// `Scenario` constructor builds the scene, `step` applies inputs that depend only on the step
// index, advances the world and folds the event phases into a running hash, and `stateHash` adds
// the final body states. The order in which bodies are created matters, because the script picks
// them by index.
constexpr float kDt = 0.02f;

Pose at(const glm::vec3& p) {
    Pose pose;
    pose.position = p;
    return pose;
}

// FNV-1a over the bit patterns of floats and integers.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    // Mixing in raw bytes makes a difference in the last bit of a float count, and also tells 0.0
    // from -0.0. The order of the calls affects the result too.
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            value = (value ^ p[i]) * 1099511628211ull;
    }
    void vec(const glm::vec3& v) { bytes(&v, sizeof v); }
    void quat(const glm::quat& q) { bytes(&q, sizeof q); }
    void u64(std::uint64_t v) { bytes(&v, sizeof v); }
};

// A busy scene: a stack, rolling and tumbling bodies, a kinematic sweeper, forces every step, a trigger,
// and colliders flipped, bodies destroyed and created part-way.
class Scenario {
public:
    explicit Scenario(float kick) {
        ColliderDesc ground;
        ground.shape = ColliderShape::box({200, 1, 200});
        ground.localPose = at({0, -0.5f, 0});
        world_.createCollider(ground);
        ColliderDesc zone;
        zone.shape = ColliderShape::sphere(3.0f);
        zone.localPose = at({4, 1, 4});
        zone.isTrigger = true;
        world_.createCollider(zone);
        // Three columns of four 0.9 m boxes take indices 0 to 11 in `bodies_`, counted up each
        // column: x = 0, y = 3 is index 3.
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 4; ++y) {
                addBody(ColliderShape::box(glm::vec3(0.9f)), {static_cast<float>(x), 0.5f + y, 0}, false);
            }
        }
        // Spheres and capsules alternate at indices 12 to 17; the capsules for i = 1, 3 and 5 lie
        // along axes 1, 0 and 2.
        for (int i = 0; i < 6; ++i) {
            const BodyId b =
                addBody(i % 2 ? ColliderShape::capsule(0.3f, 1.4f, i % 3) : ColliderShape::sphere(0.4f),
                        {-4.0f + static_cast<float>(i), 3.0f + 0.5f * static_cast<float>(i), 3}, false);
            world_.setVelocity(b, {1.5f + kick, 0, -1.0f + 0.3f * static_cast<float>(i)});
            world_.setAngularVelocity(b, {0.5f, 2.0f, -1.0f});
        }
        flipped_ = addBody(ColliderShape::box({1, 0.5f, 2}), {6, 4, 0}, true);
        BodyDesc sweeper;
        sweeper.type = BodyType::Kinematic;
        sweeper.pose = at({0, 0.5f, -4});
        // The sweeper stays out of `bodies_`, so it affects the hash only through the bodies and
        // events it touches.
        sweeper_ = world_.createBody(sweeper);
        ColliderDesc blade;
        blade.shape = ColliderShape::box({4, 1, 0.5f});
        world_.createCollider(blade, sweeper_);
    }

    void step(int i) {
        // Time comes from the index, not from a running sum, so equal indices give equal inputs in
        // every world.
        const float t = static_cast<float>(i) * kDt;
        Pose p = at({2.0f * std::sin(t), 0.5f, -4.0f + 3.0f * std::sin(0.5f * t)});
        p.rotation = glm::angleAxis(t, glm::vec3(0, 1, 0));
        world_.movePose(sweeper_, p);
        if (world_.isAlive(bodies_[12])) world_.addForce(bodies_[12], {0, 0, 3.0f * std::cos(t)});
        if (i == 200) world_.setTrigger(world_.bodyColliders(flipped_)[0], false);
        // Index 3 is the top box of the first column. Its entry stays in `bodies_`, so later
        // indices do not shift.
        if (i == 300) world_.destroyBody(bodies_[3]);
        if (i == 350) addBody(ColliderShape::sphere(0.5f), {0, 6, 0}, false);
        world_.step(kDt);
        // Events are read after the step that produced them. Hashing their phases covers the
        // course of the run, not just where it ended.
        for (const CollisionEvent& e : world_.collisionEvents())
            hash_.u64(static_cast<std::uint64_t>(e.phase));
        for (const TriggerEvent& e : world_.triggerEvents())
            hash_.u64(static_cast<std::uint64_t>(e.phase));
    }

    std::uint64_t stateHash() {
        // Working on a copy leaves the running event hash untouched.
        Hash h = hash_;
        for (BodyId b : bodies_) {
            if (!world_.isAlive(b)) continue;
            const Pose pose = world_.bodyPose(b);
            h.vec(pose.position);
            h.quat(pose.rotation);
            h.vec(world_.velocity(b));
            h.vec(world_.angularVelocity(b));
        }
        return h.value;
    }

private:
    BodyId addBody(const ColliderShape& shape, const glm::vec3& position, bool trigger) {
        BodyDesc d;
        d.pose = at(position);
        const BodyId b = world_.createBody(d);
        ColliderDesc c;
        c.shape = shape;
        c.isTrigger = trigger;
        world_.createCollider(c, b);
        bodies_.push_back(b);
        return b;
    }

    PhysicsWorld world_;
    std::vector<BodyId> bodies_;
    BodyId flipped_;
    BodyId sweeper_;
    Hash hash_;
};

TEST(Determinism, SixHundredStepsHashTheSameInTwoWorldsAndDifferWhenInputsDo) {
    Scenario first(0.0f);
    Scenario second(0.0f);
    Scenario nudged(1e-4f);
    // Stepping the worlds in turn lets any state they share disturb the others, which running them
    // one after another could hide.
    for (int i = 0; i < 600; ++i) {
        first.step(i);
        second.step(i);
        nudged.step(i);
    }
    const std::uint64_t hash = first.stateHash();
    EXPECT_EQ(hash, second.stateHash());
    // This guards the check above: a hash that ignored the body states could pass the equality
    // alone.
    EXPECT_NE(hash, nudged.stateHash());
}

}  // namespace
}  // namespace engine::physics
