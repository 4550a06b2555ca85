#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}

namespace Halden::Skirmish {

/// Moves its node round a circle on the horizontal plane (a moving marker to aim at).
class OrbitMover : public engine::Component {
public:
    glm::vec3 center{0.0f};
    float radius = 10.0f;
    /// Degrees per second.
    float speed = 30.0f;
    float height = 3.0f;

    void update() override;

    static void describe(engine::Schema<OrbitMover>& s);

private:
    float angle_ = 0.0f;
};

}  // namespace Halden::Skirmish
