/*
 * Closes a fraction of the remaining gap each frame, so the node slows as it nears its goal. With
 * smothspeed 5 and a 0.02 s frame the fraction is 0.1, and a gap of 10 shrinks to 9.
 */
#include "mission/world/targetCameraFollow.h"

#include <algorithm>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

void targetCameraFollow::afterUpdate() {
    if (!player) return;
    // Clamped so a long frame lands on the goal instead of overshooting it.
    const float t = std::clamp(smothspeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    // The offset is added as it stands and does not turn with the player.
    const glm::vec3 goal = player->position() + offset;
    node()->setPosition(glm::mix(node()->position(), goal, t));
}

void targetCameraFollow::describe(engine::Schema<targetCameraFollow>& s) {
    s.field("player", &targetCameraFollow::player)
        .field("offset", &targetCameraFollow::offset)
        .field("smothspeed", &targetCameraFollow::smothspeed);
}
