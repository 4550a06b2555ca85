#include "mission/world/robo_spawn.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

void robo_spawn::onCreate() {
    instance = this;
}

void robo_spawn::onDestroy() {
    if (instance == this) instance = nullptr;
}

engine::Node* robo_spawn::robot() {
    if (!robo || !_robo_ai_spawn) {
        engine::log::warn("robo_spawn at {}: robo or _robo_ai_spawn is not set; no robot", node()->path());
        return nullptr;
    }
    return engine::instantiate(robo, _robo_ai_spawn->position(), _robo_ai_spawn->rotation());
}

void robo_spawn::describe(engine::Schema<robo_spawn>& s) {
    s.field("robo", &robo_spawn::robo)
        .field("_robo_ai_spawn", &robo_spawn::_robo_ai_spawn)
        .operation("robot", &robo_spawn::robot);
}
