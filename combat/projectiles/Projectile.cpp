/*
 * Moves a shot through its rigidbody and passes launch data to its parts. onCreate gathers the
 * parts once; SetSenderRootTransform and LaunchedLate then walk those lists. Velocity must be set
 * after enabling, which zeroes it, and before LaunchedLate, which reads it.
 */
#include "combat/projectiles/Projectile.h"

#include "combat/IRootTransformUser.h"
#include "combat/projectiles/IAgeable.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {

void Projectile::onCreate() {
    rBody = engine::Ref<engine::Rigidbody>(node()->getComponent<engine::Rigidbody>());
    std::vector<engine::Component*> all;
    node()->getComponentsInChildren(all, true);
    rootTransformUsers.clear();
    ageables_.clear();
    for (engine::Component* c : all) {
        // One component may enter both lists. Parts added after creation are in neither.
        if (dynamic_cast<IRootTransformUser*>(c)) rootTransformUsers.emplace_back(c);
        if (dynamic_cast<IAgeable*>(c)) ageables_.emplace_back(c);
    }
}

void Projectile::onEnable() {
    if (!rBody) return;
    // A reused shot would otherwise keep the motion of its last flight.
    rBody->setVelocity(glm::vec3(0.0f));
    rBody->setAngularVelocity(glm::vec3(0.0f));
}

void Projectile::SetSenderRootTransform(engine::Node* senderRootTransform) {
    for (const auto& user : rootTransformUsers) {
        if (auto* u = dynamic_cast<IRootTransformUser*>(user.get())) u->SetRootTransform(senderRootTransform);
    }
}

void Projectile::SetVelocity(const glm::vec3& velocity) {
    if (rBody) rBody->setVelocity(velocity);
}

void Projectile::AddVelocity(const glm::vec3& velocity) {
    if (rBody) rBody->setVelocity(rBody->velocity() + velocity);
}

void Projectile::LaunchedLate(float seconds) {
    // At a speed of 100 and 0.02 seconds late, the shot starts 2 units further along. Without a
    // body only the timers move on.
    if (rBody) node()->setPosition(node()->position() + rBody->velocity() * seconds);
    for (const auto& part : ageables_) {
        if (auto* a = dynamic_cast<IAgeable*>(part.get())) a->Age(seconds);
    }
}

void Projectile::describe(engine::Schema<Projectile>& s) {
    s.field("rBody", &Projectile::rBody).operation("SetVelocity", &Projectile::SetVelocity);
}

}  // namespace Halden::Skirmish
