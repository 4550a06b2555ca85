/*
 * Checks how node poses combine through parents and how Euler angles map to rotations. World
 * positions are read back after changes to a parent, to the child's world position or to the
 * parent link, and are compared within a small tolerance because rotation and scale leave rounding
 * errors.
 */
#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldPoseComposesThroughParentsAndFollowsParentMoves) {
    Runtime rt;
    Scene& s = rt.activate(std::make_unique<Scene>("T"));
    Node* parent = s.createRoot("P");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalEulerAngles({0, 90, 0});  // yaw right: forward becomes +x
    parent->setLocalScale({2, 2, 2});
    Node* child = parent->createChild("C");
    child->setLocalPosition({0, 0, 1});

    expectNear(parent->forward(), {1, 0, 0});
    // The offset (0, 0, 1) doubles to (0, 0, 2), the yaw turns it to (2, 0, 0), and the parent's
    // position makes it (12, 0, 0).
    expectNear(child->position(), {12, 0, 0});
    const std::uint32_t v = child->poseVersion();
    parent->setLocalPosition({0, 5, 0});
    // The child itself was not touched, so its version has to change through the parent.
    EXPECT_NE(child->poseVersion(), v);
    expectNear(child->position(), {2, 5, 0});

    child->setPosition({0, 0, 0});
    expectNear(child->position(), {0, 0, 0});
    // The world offset from the parent is (0, -5, 0). Yaw leaves y alone and the scale of 2 halves
    // it to -2.5.
    expectNear(child->localPosition(), {0, -2.5f, 0});
    expectNear(parent->inverseTransformPoint(parent->transformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, SetParentKeepsWorldPoseWhenAsked) {
    Runtime rt;
    Scene& s = rt.activate(std::make_unique<Scene>("T"));
    Node* a = s.createRoot("A");
    a->setPosition({5, 0, 0});
    a->setEulerAngles({0, 45, 0});
    Node* b = s.createRoot("B");
    b->setPosition({1, 2, 3});
    b->setParent(a, true);
    expectNear(b->position(), {1, 2, 3});
    b->setParent(nullptr, false);
    EXPECT_EQ(b->parent(), nullptr);
}

TEST(Transform, EulerRoundTripAndConvention) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 270, 0}, {10, 20, 30}, {350, 100, 5}};
    for (const auto& e : cases) {
        const glm::vec3 back = eulerFromQuat(quatFromEuler(e));
        const glm::quat q1 = quatFromEuler(e), q2 = quatFromEuler(back);
        // The angles may come back in another form, such as -10 for 350, so rotations are compared
        // instead. q and -q are the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // Positive pitch looks down, positive yaw turns right.
    expectNear(quatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    expectNear(quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    expectNear(lookRotation({0, 0, -1}) * glm::vec3(0, 0, 1), {0, 0, -1});
}

}  // namespace
}  // namespace engine
