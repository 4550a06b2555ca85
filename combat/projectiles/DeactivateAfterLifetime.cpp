/*
 * Restarts its clock at each onEnable and switches the node off in the first update where more
 * than lifeTime has passed, so a reused object gets its full span again.
 */
#include "combat/projectiles/DeactivateAfterLifetime.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace Halden::Skirmish {

void DeactivateAfterLifetime::onEnable() {
    startTime = static_cast<float>(engine::Time::time());
}

void DeactivateAfterLifetime::update() {
    if (static_cast<float>(engine::Time::time()) - startTime > lifeTime) node()->setActive(false);
}

void DeactivateAfterLifetime::describe(engine::Schema<DeactivateAfterLifetime>& s) {
    s.field("lifeTime", &DeactivateAfterLifetime::lifeTime)
        .field("startTime", &DeactivateAfterLifetime::startTime);
}

}  // namespace Halden::Skirmish
