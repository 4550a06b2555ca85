#pragma once
// A live runtime with physics, a flat ground plane at y = 0 and helpers that build mechs: a body
// with a frozen rotation, a capsule and a motor (plain or animated) with a two-pivot gimbal.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/Rigidbody.h"
#include "mechs/GimbalController.h"
#include "mechs/MechControllerAnimated.h"

namespace Halden::Skirmish::testing {

class MechFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    MechFixture();

    /// Frames of one physics step each.
    void frames(int count);
    void seconds(float s) { frames(static_cast<int>(s / kStep + 0.5f)); }

    engine::Node* node(const std::string& name, const glm::vec3& position, engine::Node* parent = nullptr);
    /// A static plane of `size` by `size` at `position`, turned by `eulerDegrees`.
    engine::Node* plane(const std::string& name, const glm::vec3& position, float size = 400.0f,
                        const glm::vec3& eulerDegrees = glm::vec3(0.0f));
    /// A static box (for ledges and walls).
    engine::Node* box(const std::string& name, const glm::vec3& center, const glm::vec3& size);

    /// A mech root at `position` with body (mass 1), capsule (radius 1, height 4, centred 2 up) and
    /// a motor of type T; below it Gimbal/Horizontal/Vertical pivots.
    template <class T>
    T* mech(const glm::vec3& position, const std::string& name = "Mech") {
        engine::Node* root = buildBody(name, position);
        T* motor = root->addComponent<T>();
        attachGimbal(*root, motor);
        return motor;
    }

    engine::Runtime rt_;
    engine::PhysicsService* physics_ = nullptr;
    engine::Scene* scene_ = nullptr;

private:
    engine::Node* buildBody(const std::string& name, const glm::vec3& position);
    void attachGimbal(engine::Node& root, RigidbodyCharacterController* motor);
};

/// Horizontal speed of the motor's body.
float horizontalSpeed(const RigidbodyCharacterController& motor);

}  // namespace Halden::Skirmish::testing
