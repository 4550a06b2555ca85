#include "mission/world/VehicleGun.h"

#include <glm/glm.hpp>

#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

void VehicleGun::onStart() {
    fire();
    // One repeating call for the gun's life: the schedule ends with the component.
    callRepeating(kFireInterval, kFireInterval, [this] { fire(); });
}

void VehicleGun::onDisable() {
    node()->destroy();
}

void VehicleGun::fire() {
    if (!one || !two) return;
    distance = glm::distance(one->position(), two->position());
    if (distance > kRange || !shotTemplate || !fireslot) return;
    engine::instantiate(shotTemplate, fireslot->position(), fireslot->rotation());
}
