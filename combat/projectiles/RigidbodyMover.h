#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// Launches its body with a velocity given in the object's own frame each time it is switched on.
class RigidbodyMover : public engine::Component {
public:
    /// Local frame: (0, 0, s) flies along the object's forward axis at s units per second.
    glm::vec3 velocity{0.0f};
    engine::Ref<engine::Rigidbody> rBody;

    const glm::vec3& Velocity() const { return velocity; }

    /// Finds the body and makes it fly straight: no gravity, no drag.
    void reset() override;
    void onEnable() override;

    static void describe(engine::Schema<RigidbodyMover>& s);
};

}  // namespace Halden::Skirmish
