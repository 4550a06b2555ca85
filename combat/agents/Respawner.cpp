/*
 * One child copy of the template is made at start, and update watches it, timing its absence and
 * activating the same copy again. No second copy is made, so one that has been destroyed stays
 * gone.
 */
#include "combat/agents/Respawner.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace Halden::Skirmish {

void Respawner::onStart() {
    if (!templateObject) return;
    createdObject = engine::Ref<engine::Node>(
        engine::instantiate(templateObject, node()->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), node()));
}

void Respawner::update() {
    engine::Node* created = createdObject.get();
    if (!created || created->activeSelf()) return;
    const float now = static_cast<float>(engine::Time::time());
    // Only the first update that finds the copy inactive stamps the time; with a 5 s wait, one
    // found at 10.0 returns on the first update after 15.0.
    if (!respawning) {
        respawning = true;
        respawnWaitStartTime = now;
    }
    if (now - respawnWaitStartTime > respawnTime) {
        created->setActive(true);
        respawning = false;
    }
}

void Respawner::describe(engine::Schema<Respawner>& s) {
    s.field("respawnTime", &Respawner::respawnTime);
    s.field("template", &Respawner::templateObject);
}

}  // namespace Halden::Skirmish
