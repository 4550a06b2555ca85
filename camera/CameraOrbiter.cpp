/*
 * Places the camera rig at an offset from a point, then swings it around an axis through that
 * point. Orbit stores the point, sets the flag physicsStep tests and gives the starting pose. Each
 * step then turns the rig's current position, so no angle is stored.
 */
#include "camera/CameraOrbiter.h"

#include <glm/gtc/quaternion.hpp>

#include "camera/CameraEntity.h"
#include "engine/content/Schema.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace Halden::CameraSystem {

engine::Node* CameraOrbiter::rig() const {
    return m_CameraEntity ? m_CameraEntity->node() : nullptr;
}

void CameraOrbiter::Orbit(const glm::vec3& position) {
    orbitTargetPosition = position;
    orbiting = true;
    if (m_CameraEntity) m_CameraEntity->ControllersEnabled(false);
    engine::Node* camera = rig();
    if (!camera) return;
    // The offset is read in a frame built on the orbit axis, so tilting the axis tilts the
    // starting place too.
    const glm::quat frame = engine::lookRotation(glm::vec3(0.0f, 0.0f, 1.0f), orbitRotationAxis);
    camera->setPosition(position + frame * orbitOffset);
    camera->lookAt(position, orbitRotationAxis);
    m_CameraEntity->RigPlaced();
}

void CameraOrbiter::onStart() {
    if (orbiting) Orbit(orbitTargetPosition);
}

void CameraOrbiter::physicsStep() {
    engine::Node* camera = rig();
    if (!orbiting || !camera) return;
    // At 20 degrees per second, a step of 0.02 s turns 0.4 degrees.
    const float angle = glm::radians(orbitSpeed * engine::Time::deltaTime());
    // angleAxis needs a unit axis, so the stored axis may have any length except zero.
    const glm::quat turn = glm::angleAxis(angle, glm::normalize(orbitRotationAxis));
    camera->setPosition(orbitTargetPosition + turn * (camera->position() - orbitTargetPosition));
    camera->lookAt(orbitTargetPosition, orbitRotationAxis);
}

void CameraOrbiter::describe(engine::Schema<CameraOrbiter>& s) {
    s.field("m_CameraEntity", &CameraOrbiter::m_CameraEntity)
        .field("orbitTargetPosition", &CameraOrbiter::orbitTargetPosition)
        .field("orbitRotationAxis", &CameraOrbiter::orbitRotationAxis)
        .field("orbitOffset", &CameraOrbiter::orbitOffset)
        .field("orbitSpeed", &CameraOrbiter::orbitSpeed)
        .field("orbiting", &CameraOrbiter::orbiting);
}

}  // namespace Halden::CameraSystem
