/*
 * Turns its node from a privately kept copy of the Euler angles, so a rotation set elsewhere after
 * the start is overwritten.
 */
#include "mission/world/Rotate.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void Rotate::onStart() {
    angle = node()->eulerAngles();
}

void Rotate::update() {
    angle.y += kDegreesPerSecond * engine::Time::deltaTime();
    node()->setEulerAngles(angle);
}

void Rotate::describe(engine::Schema<Rotate>&) {}
