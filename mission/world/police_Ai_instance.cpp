/*
 * Enters itself as the runtime's live spawner and as the provider of the police service, then
 * copies the level's car on demand. Creation makes both registrations and destruction withdraws
 * both.
 */
#include "mission/world/police_Ai_instance.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "shell/ShellServices.h"

police_Ai_instance* police_Ai_instance::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<police_Ai_instance>();
}

void police_Ai_instance::onCreate() {
    // The latest one takes over from an earlier one still there.
    if (auto* previous = instance(*runtime()); previous && previous != this) previous->live_.leave();
    // Joined only after an earlier spawner has left, so the list does not hold both.
    live_.join(*this);
    ShellServices::policeProvider().install(*this, *this);
}

void police_Ai_instance::onDestroy() {
    // This can be the second leave for the entry, as a spawner created later has already made it
    // leave.
    live_.leave();
    ShellServices::policeProvider().remove(*this);
}

engine::Node* police_Ai_instance::Police() {
    if (!police_car || !police_spawn) {
        engine::log::warn("police_Ai_instance at {}: police_car or police_spawn is not set; no police car",
                          node()->path());
        return nullptr;
    }
    engine::Node* car = engine::instantiate(*police_car, police_spawn->position(), police_spawn->rotation());
    // The source car waits inactive, so its copy is activated explicitly; the original's state is
    // not touched.
    if (car) car->setActive(true);
    return car;
}

void police_Ai_instance::describe(engine::Schema<police_Ai_instance>& s) {
    s.field("police_car", &police_Ai_instance::police_car)
        .field("police_spawn", &police_Ai_instance::police_spawn)
        .operation("Police", &police_Ai_instance::Police);
}
