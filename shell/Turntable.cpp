/*
 * Spins a node by an amount scaled to the frame time, so the speed doesn't depend on frame rate.
 */
#include "shell/Turntable.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

void Turntable::update() {
    const float angle = glm::radians(degreesPerSecond * engine::Time::deltaTime());
    // Multiplying on the left turns about the parent's vertical axis, even for a tilted node.
    node()->setLocalRotation(glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)) * node()->localRotation());
}

void Turntable::describe(engine::Schema<Turntable>& s) {
    s.field("degreesPerSecond", &Turntable::degreesPerSecond);
}
