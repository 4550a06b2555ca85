#pragma once
// A live runtime with a physics service and an empty scene, helpers to build bodies and colliders on
// nodes, and a spy component that records the collision and trigger hooks it receives.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/Collision.h"
#include "engine/physics/scene/MeshCollider.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"

namespace engine::testing {

/// Records every collision and trigger hook; `onEnter` / `onTriggerIn` let a test act inside them.
struct Recorder : Component {
    struct Entry {
        std::string kind;  ///< "collisionEnter", "triggerExit", ...
        Ref<Collider> other;
        Ref<Rigidbody> otherBody;
        Ref<Collider> self;
        Ref<Rigidbody> selfBody;
        bool otherMissing = false;
        glm::vec3 relativeVelocity{0.0f};
        glm::vec3 impulse{0.0f};
        std::vector<ContactPoint> contacts;
        std::uint64_t step = 0;
    };
    std::vector<Entry> entries;
    std::function<void(Recorder&, const Collision&)> onEnter;
    std::function<void(Recorder&, Collider&)> onTriggerIn;

    int count(std::string_view kind) const;
    const Entry* first(std::string_view kind) const;
    /// Kinds in the order received, skipping the Stay ones.
    std::vector<std::string> transitions() const;

    void onCollisionEnter(const Collision& c) override;
    void onCollisionStay(const Collision& c) override { record("collisionStay", c); }
    void onCollisionExit(const Collision& c) override { record("collisionExit", c); }
    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override { record("triggerStay", other); }
    void onTriggerExit(Collider& other) override { record("triggerExit", other); }

private:
    void record(const char* kind, const Collision& c);
    void record(const char* kind, Collider& other);
};

class PhysicsScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    explicit PhysicsScene(const physics::WorldSettings& settings = {});

    PhysicsService& physics() { return *physics_; }
    Runtime& runtime() { return rt_; }
    std::uint64_t stepCount() const { return physics_->world().stepCount(); }

    /// Runs frames of one fixed step each.
    void frames(int count);
    void seconds(float s) { frames(static_cast<int>(s / kStep + 0.5f)); }

    /// A root node (or a child of `parent`) at `position` (local to the parent).
    Node* node(const std::string& name, const glm::vec3& position, Node* parent = nullptr);
    /// A static 40 x 1 x 40 box whose top is at y = 0, on node "Ground".
    Node* ground();
    /// A dynamic body with a sphere collider of `radius` on one node.
    Node* ball(const std::string& name, const glm::vec3& position, float radius = 0.5f);

    Runtime rt_;
    PhysicsService* physics_ = nullptr;
    Scene* scene_ = nullptr;
};

}  // namespace engine::testing
