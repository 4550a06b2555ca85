// Frames that draw bodies and an interpolated node between steps allocate nothing once running:
// the step poses live on the components, the placings and the saved poses in reused lists. This
// binary counts every operator new, so it runs on its own.

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/scene/InterpolatedNode.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/testing/AllocationCounter.h"

namespace engine {
namespace {

/// Moves its node along x in every physics step, as a follow camera moves its rig.
struct StepMover : Component {
    void physicsStep() override { node()->setPosition(node()->position() + glm::vec3(0.05f, 0, 0)); }
};

TEST(InterpolationAllocation, FramesBetweenStepsAllocateNothingOnceRunning) {
    ASSERT_TRUE(engine::testing::countsAllocations());
    registerPhysicsTypes();
    Runtime rt;
    rt.time().fixedDeltaTime = 0.02f;
    rt.addService(std::make_unique<PhysicsService>());
    Scene& scene = rt.activate(std::make_unique<Scene>("Allocation"));
    Node* ground = scene.createRoot("Ground");
    ground->setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({200, 1, 200});
    for (int i = 0; i < 12; ++i) {
        Node* n = scene.createRoot("Ball" + std::to_string(i));
        n->setPosition({float(i) * 2.0f, 0.5f + float(i % 3), 0});
        auto* rb = n->addComponent<Rigidbody>();
        rb->setNeverSleeps(true);
        if (i % 4 == 3) rb->setInterpolation(RigidbodyInterpolation::Extrapolate);
        n->addComponent<SphereCollider>()->setRadius(0.5f);
        rb->setVelocity({3, 0, 1});
        // A collider on a child node rides along.
        Node* child = n->createChild("Rider");
        child->setLocalPosition({0, 1.2f, 0});
        child->addComponent<SphereCollider>()->setRadius(0.2f);
    }
    Node* rig = scene.createRoot("Rig");
    rig->addComponent<InterpolatedNode>();
    rig->addComponent<StepMover>();

    for (int f = 0; f < 90; ++f)
        rt.frame(1.0f / 60.0f);
    const std::size_t before = engine::testing::allocationCount();
    for (int f = 0; f < 240; ++f)
        rt.frame(f % 5 == 0 ? 1.0f / 30.0f : 1.0f / 144.0f);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0u);
    EXPECT_GT(rig->position().x, 1.0f) << "the rig moved";
}

}  // namespace
}  // namespace engine
