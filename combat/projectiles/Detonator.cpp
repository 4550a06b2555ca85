/*
 * Runs a shot's detonation as a small state machine, from Reset through Detonating to Detonated.
 * The Detonate overloads store a pose and begin the sequence; update later moves it to the second
 * stage when the due time has passed. Delayed and lifetime detonations are also polled in update
 * and end in the same Detonate call. SetDetonationState spawns each stage's effects at the stored
 * pose and raises its event. Enabling the object resets the state, so a pooled shot can detonate
 * again.
 */
#include "combat/projectiles/Detonator.h"

#include "combat/pooling/PoolManager.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/RaycastHit.h"

namespace Halden::Skirmish {

void Detonator::onStart() {
    if (usePoolManager && !runtime()->singleIfAny<Pooling::PoolManager>()) {
        usePoolManager = false;
        engine::log::warn(
            "Cannot pool explosions or hit effects as there isn't a PoolManager in the scene. Please add one "
            "to use "
            "pooling, or set the usePoolManager field on this component to False.");
    }
}

// Only one delay is held: a second call replaces the due time. At time 10 with a delay of 2,
// update detonates in the first frame at or after 12.
void Detonator::BeginDelayedDetonation(float delay) {
    delayPending_ = true;
    delayDueTime_ = engine::Time::time() + delay;
}

void Detonator::Detonate() {
    Detonate(node()->position(), node()->up());
}

void Detonator::Detonate(const engine::RaycastHit& hit) {
    Detonate(hit.point, hit.normal);
}

void Detonator::Detonate(const glm::vec3& position, const glm::vec3& forward) {
    // Stored before the state check, so a call during the detonating stage still moves the place
    // where the second stage's effects appear.
    detonationPosition = position;
    detonationRotation = engine::lookRotation(forward, glm::vec3(0.0f, 1.0f, 0.0f));
    if (detonationState != DetonationState::Reset) return;
    node()->setPosition(position);
    // On an inactive object the pose is stored and the node moved, but the state stays Reset.
    if (node()->activeInHierarchy()) beginSequence();
}

void Detonator::beginSequence() {
    SetDetonationState(DetonationState::Detonating);
    stagePending_ = true;
    stageDueTime_ = engine::Time::time() + detonatingDuration;
    // Even with a duration of 0 the second stage waits for the next frame: begun in frame 100, it
    // comes in frame 101 at the earliest.
    stageEarliestFrame_ = engine::Time::frameCount() + 1;
}

void Detonator::ResetDetonator() {
    SetDetonationState(DetonationState::Reset);
}

// A pooled object keeps its fields while switched off. A stage or delay left pending would be
// overdue at its next use and fire at once.
void Detonator::onDisable() {
    stagePending_ = false;
    delayPending_ = false;
}

// The last use may have left the state at Detonated, in which Detonate begins nothing. onReset is
// raised at every enabling, the first included.
void Detonator::onEnable() {
    ResetDetonator();
    lifeTimeStartTime = static_cast<float>(engine::Time::time());
}

void Detonator::update() {
    const double now = engine::Time::time();
    if (stagePending_ && now >= stageDueTime_ && engine::Time::frameCount() >= stageEarliestFrame_) {
        stagePending_ = false;
        SetDetonationState(DetonationState::Detonated);
    }
    if (delayPending_ && now >= delayDueTime_) {
        delayPending_ = false;
        if (detonationState == DetonationState::Reset) Detonate();
    }
    // True in each frame once the lifetime is over; after the first, the state check in Detonate
    // stops a second sequence. Enabled at 10 and aged by 0.25, the start is 9.75, so a lifeTime of
    // 1 ends just after 10.75.
    if (detonateAfterLifetime && now - lifeTimeStartTime > lifeTime) Detonate();
}

void Detonator::spawn(const std::vector<engine::TemplateRef>& templates) {
    // Looked up for each spawn, so if the manager has gone since the start, plain copies are made
    // instead.
    auto* pools = usePoolManager ? runtime()->singleIfAny<Pooling::PoolManager>() : nullptr;
    for (const engine::TemplateRef& t : templates) {
        if (!t) continue;
        if (pools) {
            pools->Get(t, detonationPosition, detonationRotation, nullptr);
        } else {
            engine::instantiate(t, detonationPosition, detonationRotation);
        }
    }
}

// Effects are spawned before the event, so they exist when listeners run. There is no test for a
// change: setting the same state again raises its event again.
void Detonator::SetDetonationState(DetonationState state) {
    switch (state) {
        case DetonationState::Reset:
            onReset.invoke();
            break;
        case DetonationState::Detonating:
            spawn(detonatingStateSpawnObjects);
            onDetonating.invoke();
            break;
        case DetonationState::Detonated:
            spawn(detonatedStateSpawnObjects);
            onDetonated.invoke();
            break;
    }
    // Listeners still read the previous state.
    detonationState = state;
}

void Detonator::describe(engine::Schema<Detonator>& s) {
    // Detonate is overloaded, so these typed pointers pick which version each operation binds. The
    // version taking a position and a direction is not bound.
    void (Detonator::*detonate)() = &Detonator::Detonate;
    void (Detonator::*detonateAtHit)(const engine::RaycastHit&) = &Detonator::Detonate;
    s.field("detonationState", &Detonator::detonationState)
        .field("usePoolManager", &Detonator::usePoolManager)
        .field("detonatingStateSpawnObjects", &Detonator::detonatingStateSpawnObjects)
        .field("detonatingDuration", &Detonator::detonatingDuration)
        .field("detonatedStateSpawnObjects", &Detonator::detonatedStateSpawnObjects)
        .field("detonateAfterLifetime", &Detonator::detonateAfterLifetime)
        .field("lifeTime", &Detonator::lifeTime)
        .field("star_two", &Detonator::star_two)
        .field("enemy_one", &Detonator::enemy_one)
        .field("enemy_two", &Detonator::enemy_two)
        .field("star_three", &Detonator::star_three)
        .field("star_five", &Detonator::star_five)
        .event("onDetonating", &Detonator::onDetonating)
        .event("onDetonated", &Detonator::onDetonated)
        .event("onReset", &Detonator::onReset)
        .operation("Detonate", detonate)
        .operation("DetonateAtHit", detonateAtHit)
        .operation("ResetDetonator", &Detonator::ResetDetonator)
        .operation("BeginDelayedDetonation", &Detonator::BeginDelayedDetonation);
}

}  // namespace Halden::Skirmish
