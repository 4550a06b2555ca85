/*
 * Advances an angle by frame time and places the node on a horizontal circle around center.
 */
#include "mechs/OrbitMover.h"

#include <cmath>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace Halden::Skirmish {

void OrbitMover::update() {
    angle_ += speed * engine::Time::deltaTime();
    const float a = glm::radians(angle_);
    // Angle 0 lies towards +Z and 90 degrees towards +X, both raised by height.
    node()->setPosition(center + glm::vec3(std::sin(a) * radius, height, std::cos(a) * radius));
}

void OrbitMover::describe(engine::Schema<OrbitMover>& s) {
    s.field("center", &OrbitMover::center)
        .field("radius", &OrbitMover::radius)
        .field("speed", &OrbitMover::speed)
        .field("height", &OrbitMover::height);
}

}  // namespace Halden::Skirmish
