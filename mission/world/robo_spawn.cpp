/*
 * Keeps the latest spawner in the runtime's live list and places copies of a template at a marker
 * node. Creation replaces an earlier entry, destruction gives up its own, and a spawn request
 * checks both references before copying.
 */
#include "mission/world/robo_spawn.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

robo_spawn* robo_spawn::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<robo_spawn>();
}

void robo_spawn::onCreate() {
    // The latest one takes over from an earlier one still there.
    if (auto* previous = instance(*runtime()); previous && previous != this) previous->live_.leave();
    live_.join(*this);
}

void robo_spawn::onDestroy() {
    live_.leave();
}

engine::Node* robo_spawn::robot() {
    if (!robo || !_robo_ai_spawn) {
        engine::log::warn("robo_spawn at {}: robo or _robo_ai_spawn is not set; no robot", node()->path());
        return nullptr;
    }
    // The template's copy is returned as made, with no activation step; callers must allow for
    // nullptr.
    return engine::instantiate(robo, _robo_ai_spawn->position(), _robo_ai_spawn->rotation());
}

void robo_spawn::describe(engine::Schema<robo_spawn>& s) {
    s.field("robo", &robo_spawn::robo)
        .field("_robo_ai_spawn", &robo_spawn::_robo_ai_spawn)
        .operation("robot", &robo_spawn::robot);
}
