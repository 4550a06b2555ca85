#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}

/// Spins its object about the vertical axis at 100 degrees per second, from the Euler angles it
/// had when it started. The angle keeps growing (it is not wrapped to 360).
class Rotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    void onStart() override;
    void update() override;

    /// The Euler angles (degrees) it sets every frame.
    const glm::vec3& angles() const { return angle; }

    static void describe(engine::Schema<Rotate>& s);

private:
    glm::vec3 angle{0.0f};
};
