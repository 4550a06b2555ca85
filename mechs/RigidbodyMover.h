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

/// Gives the body on its node a fixed starting velocity (in the node's axes) each time it is enabled.
class RigidbodyMover : public engine::Component {
public:
    glm::vec3 velocity{0.0f};
    engine::Ref<engine::Rigidbody> rBody;

    const glm::vec3& Velocity() const { return velocity; }

    void onCreate() override;
    void onEnable() override;

    static void describe(engine::Schema<RigidbodyMover>& s);
};

}  // namespace Halden::Skirmish
