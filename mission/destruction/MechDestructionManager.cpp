/*
 * Turns a living mech into a wreck and settles the level's result. onCreate subscribes to two
 * kinds of event: the loss of a body part, which recomputes the walking speed factor, and the loss
 * of the vehicle, which runs OnDestroyed. That handler shuts down control and animation, frees the
 * physics body, starts the delayed win or loss sequence and swaps colliders. Once its `destroyed`
 * flag is set, physicsStep pulls the wreck down on every physics step.
 */
#include "mission/destruction/MechDestructionManager.h"

#include "combat/Damageable.h"
#include "combat/Vehicle.h"
#include "engine/anim/Animator.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/Collider.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/store/Store.h"
#include "mechs/RigidbodyCharacterController.h"
#include "radar/Trackable.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_GameController.h"

using Halden::Skirmish::Damageable;
using Halden::Skirmish::RigidbodyCharacterController;
using Halden::Skirmish::Vehicle;
using Halden::Skirmish::Radar::Trackable;

namespace {

constexpr float kOutcomeDelay = 2.5f;
constexpr float kWreckMass = 20.0f;
constexpr float kWreckAngularDrag = 2.0f;
const glm::vec3 kToppleTorque(4000.0f, 0.0f, 0.0f);

/// The vehicle's physics body: the one it cached, else the one on its object.
engine::Rigidbody* bodyOf(const Vehicle& v) {
    // The cast gives null when nothing is cached or the cached object is of another type, and the
    // component lookup then takes over. That can also find nothing, so callers check the result.
    if (auto* cached = dynamic_cast<engine::Rigidbody*>(v.CachedRigidbody())) return cached;
    return v.node()->getComponent<engine::Rigidbody>();
}

void showNode(const engine::Ref<engine::Node>& n, bool visible) {
    if (n) n->setActive(visible);
}

}  // namespace

void DamageableMovementModifier::describe(engine::Schema<DamageableMovementModifier>& s) {
    s.field("damageable", &DamageableMovementModifier::damageable);
    s.field("movementModifier", &DamageableMovementModifier::movementModifier);
}

void MechDestructionManager::reset() {
    engine::Node& self = *node();
    vehicle = engine::Ref<Vehicle>(self.getComponent<Vehicle>());
    characterController =
        engine::Ref<RigidbodyCharacterController>(self.getComponent<RigidbodyCharacterController>());
    m_Animator = engine::Ref<engine::anim::Animator>(self.getComponent<engine::anim::Animator>());
    trackable = engine::Ref<Trackable>(self.getComponent<Trackable>());
    capsuleCollider = engine::Ref<engine::CapsuleCollider>(self.getComponent<engine::CapsuleCollider>());
    std::vector<engine::Collider*> colliders;
    self.getComponentsInChildren(colliders, true);
    for (engine::Collider* c : colliders)
        bodyColliders.emplace_back(c);
}

// The vehicle reference must be filled by now, since it is used unchecked, whereas a modifier
// entry without a damageable is simply passed over.
void MechDestructionManager::onCreate() {
    for (const DamageableMovementModifier& m : damageableMovementModifiers) {
        if (m.damageable)
            m.damageable->onDestroyed.add(this,
                                          &MechDestructionManager::OnDamageableMovementModifierDestroyed);
    }
    vehicle->onDestroyed.add(this, &MechDestructionManager::OnDestroyed);
}

void MechDestructionManager::physicsStep() {
    if (!destroyed) return;
    if (auto* body = bodyOf(*vehicle)) {
        // Applied as a force, so its effect depends on the mass set in releaseBody. It comes on
        // top of the normal gravity switched on there.
        body->AddForce(glm::vec3(0.0f, -deathGravity, 0.0f), engine::ForceMode::Force);
    }
}

// Recomputes the factor from 1 on each event instead of subtracting once, so no part is counted
// twice. With two entries of 0.25, losing one gives 0.75 and losing both 0.5. It relies on
// Destroyed() already being true when the event arrives.
void MechDestructionManager::OnDamageableMovementModifierDestroyed() {
    currentMovementModifier = 1.0f;
    for (const DamageableMovementModifier& m : damageableMovementModifiers) {
        if (m.damageable && m.damageable->Destroyed()) currentMovementModifier -= m.movementModifier;
    }
    characterController->SetMovementModifier(currentMovementModifier);
}

void MechDestructionManager::OnDestroyed() {
    if (trackable) trackable->SetActivation(false);
    capsuleCollider->setEnabled(false);
    m_Animator->setEnabled(false);
    for (const auto& c : deathDisabledComponents) {
        if (c) c->setEnabled(false);
    }
    // Comes before the torque below, which could not topple a body whose rotation is still
    // constrained.
    releaseBody();
    decideOutcome();
    // Trigger colliders only report overlaps; as solid ones they let the wreck rest on the ground.
    for (const auto& c : bodyColliders) {
        if (c) c->setIsTrigger(false);
    }
    for (const auto& c : deathDisabledColliders) {
        if (c) c->setEnabled(false);
    }
    // Runs after the disabling loop, so a collider named in both lists ends up enabled.
    for (const auto& c : deathEnabledColliders) {
        if (c) c->setEnabled(true);
    }
    if (auto* body = bodyOf(*vehicle)) {
        body->AddTorque(kToppleTorque, engine::ForceMode::Force);
    }
    destroyed = true;
}

void MechDestructionManager::releaseBody() {
    auto* body = bodyOf(*vehicle);
    if (!body) return;
    body->setUseGravity(true);
    body->setConstraints(engine::RigidbodyConstraints::None);
    body->setMass(kWreckMass);
    body->setAngularDrag(kWreckAngularDrag);
}

// Without a store the mode counts as 0, so an enemy's death then leads to the normal win. The mode
// 3 test must stay ahead of the general enemy branch, or that mode would complete the level on the
// first kill.
void MechDestructionManager::decideOutcome() {
    engine::Store* store = runtime() ? runtime()->ambient<engine::Store>() : nullptr;
    const int mode = store ? store->getInt(keys::kMode, 0) : 0;
    const bool player = node()->compareTag("Player");
    if (!player && mode == 3) {
        if (store) store->setInt(keys::kOnetime, 1);
        return;
    }
    if (!player) {
        startSequence(LEVEL_COMPLETE());
        return;
    }
    ZN_GameController* controller = ZN_GameController::instance(*runtime());
    // A level already won stays won: the banner of a later failure is not shown.
    if (controller && controller->decideOutcome(ZN_GameController::Outcome::Failed)) {
        showNode(controller->Game_Elements.levelFailedText, true);
        startSequence(leve_fail());
    }
}

// levelCompleted is called only after the wait, and the controller is looked up at that point, so
// one that has gone in the meantime is skipped.
engine::Sequence MechDestructionManager::LEVEL_COMPLETE() {
    co_await engine::wait(kOutcomeDelay);
    if (ZN_GameController::instance(*runtime())) ZN_GameController::instance(*runtime())->levelCompleted();
}

engine::Sequence MechDestructionManager::leve_fail() {
    co_await engine::wait(kOutcomeDelay);
    // Freezing after the wait leaves the wreck its 2.5 seconds to fall in moving time. The scale
    // stays at zero until other code raises it.
    engine::Time::setTimeScale(0.0f);
    if (ZN_GameController* controller = ZN_GameController::instance(*runtime())) {
        showNode(controller->Game_Elements.levelFailedText, false);
        showNode(controller->fail_panel, true);
    }
}

// Leaves out currentMovementModifier and destroyed, which are state worked out during play.
void MechDestructionManager::describe(engine::Schema<MechDestructionManager>& s) {
    s.field("vehicle", &MechDestructionManager::vehicle);
    s.field("characterController", &MechDestructionManager::characterController);
    s.field("m_Animator", &MechDestructionManager::m_Animator);
    s.field("trackable", &MechDestructionManager::trackable);
    s.field("capsuleCollider", &MechDestructionManager::capsuleCollider);
    s.field("bodyColliders", &MechDestructionManager::bodyColliders);
    s.field("damageableMovementModifiers", &MechDestructionManager::damageableMovementModifiers);
    s.field("deathEnabledColliders", &MechDestructionManager::deathEnabledColliders);
    s.field("deathDisabledColliders", &MechDestructionManager::deathDisabledColliders);
    s.field("deathDisabledComponents", &MechDestructionManager::deathDisabledComponents);
    s.field("deathGravity", &MechDestructionManager::deathGravity);
    s.operation("OnDestroyed", &MechDestructionManager::OnDestroyed);
}
