#include "mission/world/police_Ai_instance.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "shell/ShellServices.h"

void police_Ai_instance::onCreate() {
    instance = this;
    ShellServices::policeCar.install(*this, [this] { return police_car.get(); });
}

void police_Ai_instance::onDestroy() {
    if (instance == this) instance = nullptr;
}

engine::Node* police_Ai_instance::Police() {
    if (!police_car || !police_spawn) {
        engine::log::warn("police_Ai_instance at {}: police_car or police_spawn is not set; no police car",
                          node()->path());
        return nullptr;
    }
    engine::Node* car = engine::instantiate(*police_car, police_spawn->position(), police_spawn->rotation());
    if (car) car->setActive(true);
    return car;
}

void police_Ai_instance::describe(engine::Schema<police_Ai_instance>& s) {
    s.field("police_car", &police_Ai_instance::police_car)
        .field("police_spawn", &police_Ai_instance::police_spawn)
        .operation("Police", &police_Ai_instance::Police);
}
