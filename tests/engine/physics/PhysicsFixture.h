#pragma once
// A small headless physics world for tests: a ground, bodies in one line, stepping, and an event log.

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics::testing {

inline constexpr float kDt = 0.02f;

/// Records every event of every step (copied, so they outlive the step).
struct EventLog {
    struct Trigger {
        std::uint64_t step;
        TriggerEvent event;
    };
    struct Collision {
        std::uint64_t step;
        CollisionEvent event;
        std::vector<ContactPoint> points;
    };
    std::vector<Trigger> triggers;
    std::vector<Collision> collisions;

    void record(const PhysicsWorld& world) {
        for (const TriggerEvent& e : world.triggerEvents())
            triggers.push_back({world.stepCount(), e});
        for (const CollisionEvent& e : world.collisionEvents()) {
            auto points = world.contactPoints(e);
            collisions.push_back({world.stepCount(), e, {points.begin(), points.end()}});
        }
    }
    /// Trigger events of `phase` between colliders x and y (in either order).
    int triggerCount(ContactPhase phase, ColliderId x, ColliderId y) const {
        int n = 0;
        for (const Trigger& t : triggers) {
            if (t.event.phase == phase && involves(t.event.a, t.event.b, x, y)) ++n;
        }
        return n;
    }
    int collisionCount(ContactPhase phase, ColliderId x, ColliderId y) const {
        int n = 0;
        for (const Collision& c : collisions) {
            if (c.event.phase == phase && involves(c.event.a, c.event.b, x, y)) ++n;
        }
        return n;
    }
    const Collision* firstCollision(ContactPhase phase, ColliderId x, ColliderId y) const {
        for (const Collision& c : collisions) {
            if (c.event.phase == phase && involves(c.event.a, c.event.b, x, y)) return &c;
        }
        return nullptr;
    }

private:
    static bool involves(const ContactSide& a, const ContactSide& b, ColliderId x, ColliderId y) {
        return (a.collider == x && b.collider == y) || (a.collider == y && b.collider == x);
    }
};

struct PhysicsFixture : ::testing::Test {
    PhysicsWorld world;
    EventLog log;

    /// A free static box whose top face is at y = top, centred on x = z = 0.
    ColliderId addGround(float size = 100.0f, float top = 0.0f, int layer = 0) {
        ColliderDesc d;
        d.shape = ColliderShape::box({size, 1.0f, size});
        d.localPose.position = {0.0f, top - 0.5f, 0.0f};
        d.layer = layer;
        return world.createCollider(d);
    }

    BodyId addBody(const glm::vec3& position, BodyType type = BodyType::Dynamic, float mass = 1.0f) {
        BodyDesc d;
        d.type = type;
        d.pose.position = position;
        d.mass = mass;
        return world.createBody(d);
    }

    ColliderId addCollider(BodyId body, const ColliderShape& shape, int layer = 0, bool trigger = false,
                           const Pose& local = {}, std::uint64_t handle = 0) {
        ColliderDesc d;
        d.shape = shape;
        d.layer = layer;
        d.isTrigger = trigger;
        d.localPose = local;
        d.userHandle = handle;
        return world.createCollider(d, body);
    }

    /// A dynamic body with one box collider.
    BodyId addBox(const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f), float mass = 1.0f) {
        const BodyId b = addBody(position, BodyType::Dynamic, mass);
        addCollider(b, ColliderShape::box(size));
        return b;
    }

    /// destroyBody keeps the colliders as static geometry; tests that reuse a spot remove them too.
    void destroyWithColliders(BodyId body) {
        const auto attached = world.bodyColliders(body);
        const std::vector<ColliderId> ids(attached.begin(), attached.end());
        for (ColliderId c : ids)
            world.destroyCollider(c);
        world.destroyBody(body);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(kDt);
            log.record(world);
        }
    }
    void simulate(float seconds) { steps(static_cast<int>(seconds / kDt + 0.5f)); }
};

}  // namespace engine::physics::testing
