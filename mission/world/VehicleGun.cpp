/*
 * Fires once at start and then on a repeating timer, measuring the distance anew at each call.
 * Both concrete guns inherit this logic and register the same fields through one shared template.
 */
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
    // The distance is stored before this test, so it stays current even when no shot follows.
    // Exactly 20 m still fires.
    if (distance > kRange || !shotTemplate || !fireslot) return;
    engine::instantiate(shotTemplate, fireslot->position(), fireslot->rotation());
}

// The template can live in this source file because both of its instantiations follow below.
template <class T>
void VehicleGun::describeGun(engine::Schema<T>& s) {
    s.field("shotTemplate", &VehicleGun::shotTemplate)
        .field("fireslot", &VehicleGun::fireslot)
        .field("distance", &VehicleGun::distance)
        .field("one", &VehicleGun::one)
        .field("two", &VehicleGun::two);
}

void vehicle_fire::describe(engine::Schema<vehicle_fire>& s) {
    describeGun(s);
}

void vehicle_fire_new::describe(engine::Schema<vehicle_fire_new>& s) {
    describeGun(s);
}
