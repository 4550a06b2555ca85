/*
 * Builds the small physics world the mech tests run in and steps it in fixed frames. The
 * constructor registers the component types and adds physics before it activates the scene, and
 * the node helpers then create everything inside that scene. A mech comes together in order: body
 * and capsule first, then the motor, then a gimbal that is handed to the motor.
 */
#include "MechFixture.h"

#include "combat/CombatTypes.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/physics/scene/MeshCollider.h"
#include "engine/physics/scene/PhysicsTypes.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "mechs/MechTypes.h"

namespace Halden::Skirmish::testing {

MechFixture::MechFixture() {
    engine::registerPhysicsTypes();
    registerCombatTypes();
    registerMechTypes();
    rt_.time().fixedDeltaTime = kStep;
    physics_ = rt_.addService(std::make_unique<engine::PhysicsService>());
    scene_ = &rt_.activate(std::make_unique<engine::Scene>("Mechs"));
    plane("Ground", glm::vec3(0.0f));
}

void MechFixture::frames(int count) {
    // The frame time equals fixedDeltaTime, so each pass advances physics by one step.
    for (int i = 0; i < count; ++i)
        rt_.frame(kStep);
}

engine::Node* MechFixture::node(const std::string& name, const glm::vec3& position, engine::Node* parent) {
    engine::Node* n = parent ? parent->createChild(name) : scene_->createRoot(name);
    n->setLocalPosition(position);
    return n;
}

engine::Node* MechFixture::plane(const std::string& name, const glm::vec3& position, float size,
                                 const glm::vec3& eulerDegrees) {
    engine::Node* n = node(name, position);
    n->setLocalRotation(engine::quatFromEuler(eulerDegrees));
    n->addComponent<engine::MeshCollider>()->setShape(engine::MeshColliderShape::Plane,
                                                      glm::vec3(size, 0.0f, size));
    return n;
}

engine::Node* MechFixture::box(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
    engine::Node* n = node(name, center);
    n->addComponent<engine::BoxCollider>()->setSize(size);
    return n;
}

engine::Node* MechFixture::buildBody(const std::string& name, const glm::vec3& position) {
    engine::Node* root = node(name, position);
    auto* body = root->addComponent<engine::Rigidbody>();
    body->setMass(1.0f);
    body->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
    auto* capsule = root->addComponent<engine::CapsuleCollider>();
    capsule->setRadius(1.0f);
    capsule->setHeight(4.0f);
    // Centre 2 and height 4 span y = 0 to 4, so the node's origin is at the feet and a mech
    // standing on the ground has y = 0.
    capsule->setCenter(glm::vec3(0.0f, 2.0f, 0.0f));
    return root;
}

void MechFixture::attachGimbal(engine::Node& root, RigidbodyCharacterController* motor) {
    auto* mechController = dynamic_cast<MechController*>(motor);
    // A motor that is not a MechController gets no gimbal nodes at all.
    if (!mechController) return;
    engine::Node* gimbalNode = node("Gimbal", glm::vec3(0.0f, 3.0f, 0.0f), &root);
    engine::Node* horizontal = node("Horizontal", glm::vec3(0.0f), gimbalNode);
    // Nested under the horizontal pivot, so pitch rides on yaw; 3 + 0.5 puts it 3.5 above the
    // root.
    engine::Node* vertical = node("Vertical", glm::vec3(0.0f, 0.5f, 0.0f), horizontal);
    auto* gimbal = gimbalNode->addComponent<GimbalController>();
    gimbal->horizontalPivot = horizontal;
    gimbal->verticalPivot = vertical;
    mechController->lookController = gimbal;
}

float horizontalSpeed(const RigidbodyCharacterController& motor) {
    // Taken from the physics body, not from the motor's own velocity field.
    glm::vec3 v = motor.Rigidbody()->velocity();
    v.y = 0.0f;
    return glm::length(v);
}

}  // namespace Halden::Skirmish::testing
