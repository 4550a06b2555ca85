/*
 * Carries out wanted-level steps by activating objects that the neighbouring Detonator refers to.
 * Each action looks the detonator up afresh and does nothing further when it is missing, apart
 * from the logged error. Nothing here hides an object again.
 */
#include "mission/world/DetonatorWantedLevel.h"

#include "combat/projectiles/Detonator.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "mission/world/robo_spawn.h"

using Halden::Skirmish::Detonator;

namespace {

// An unset reference is passed over, so a level may leave out some of the objects.
void show(const engine::Ref<engine::Node>& n) {
    if (n) n->setActive(true);
}

}  // namespace

Detonator* DetonatorWantedLevel::detonator() {
    auto* d = node()->getComponent<Detonator>();
    if (!d) engine::log::error("DetonatorWantedLevel at {}: no Detonator on this node", node()->path());
    return d;
}

void DetonatorWantedLevel::mode_three() {
    Detonator* d = detonator();
    if (!d) return;
    show(d->star_two);
    show(d->enemy_one);
    show(d->enemy_two);
}

void DetonatorWantedLevel::three_star() {
    Detonator* d = detonator();
    if (!d) return;
    show(d->star_three);
    // Without a robo_spawn instance the star still appears, but no robot is requested.
    if (robo_spawn::instance(*runtime())) robo_spawn::instance(*runtime())->robot();
}

void DetonatorWantedLevel::five_star() {
    if (Detonator* d = detonator()) show(d->star_five);
}

void DetonatorWantedLevel::describe(engine::Schema<DetonatorWantedLevel>& s) {
    s.operation("mode_three", &DetonatorWantedLevel::mode_three)
        .operation("three_star", &DetonatorWantedLevel::three_star)
        .operation("five_star", &DetonatorWantedLevel::five_star);
}
