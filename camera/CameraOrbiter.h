#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::CameraSystem {

class CameraEntity;

/// Circles the camera rig around a point (a destroyed vehicle), with the controllers switched off.
class CameraOrbiter : public engine::Component {
public:
    engine::Ref<CameraEntity> m_CameraEntity;
    glm::vec3 orbitTargetPosition{0.0f};
    glm::vec3 orbitRotationAxis{0.0f, 1.0f, 0.0f};
    glm::vec3 orbitOffset{0.0f, 3.0f, 10.0f};
    /// Degrees per second.
    float orbitSpeed = 20.0f;
    bool orbiting = false;

    /// Starts orbiting `position`: controllers off, camera placed at the offset from it.
    void Orbit(const glm::vec3& position);
    void onStart() override;
    void physicsStep() override;

    static void describe(engine::Schema<CameraOrbiter>& s);

protected:
    engine::Node* rig() const;
};

}  // namespace Halden::CameraSystem
