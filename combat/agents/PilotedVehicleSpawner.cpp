/*
 * Spawns a pilot and a vehicle picked at random, seats the pilot, and optionally slides the
 * vehicle from a point behind the spawner up to the spawner's own position. Spawn creates and
 * checks both objects, resets them, starts the warp and only then seats the pilot. From there
 * update drives UpdateAnimation each frame while `animating` is set. During the warp the rigidbody
 * is kinematic, so the node position written here decides where the vehicle is; the last step
 * hands it back to physics.
 */
#include "combat/agents/PilotedVehicleSpawner.h"

#include <stdexcept>

#include "combat/Vehicle.h"
#include "combat/agents/GameAgent.h"
#include "combat/pooling/PoolManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/Rigidbody.h"

namespace Halden::Skirmish {

namespace {

// Falls back to a component lookup when the vehicle has no cached body or the cached one is not an
// engine::Rigidbody; the result can still be null, so callers test it.
engine::Rigidbody* bodyOf(Vehicle* v) {
    if (!v) return nullptr;
    if (auto* cached = dynamic_cast<engine::Rigidbody*>(v->CachedRigidbody())) return cached;
    return v->node()->getComponent<engine::Rigidbody>();
}

}  // namespace

engine::anim::AnimationCurve PilotedVehicleSpawner::defaultWarpCurve() {
    return engine::anim::AnimationCurve::easeInOut(0.0f, 0.0f, 1.0f, 1.0f);
}

// An unset pilot reads as not destroyed, so this is false before the first spawn. The vehicle's
// condition plays no part.
bool PilotedVehicleSpawner::Destroyed() const {
    return pilot && pilot->IsDead();
}

// Pooling needs both the flag and a PoolManager in the runtime; without either, a fresh copy is
// instantiated.
engine::Node* PilotedVehicleSpawner::make(const engine::TemplateRef& tmpl, const glm::vec3& position,
                                          const glm::quat& rotation) {
    if (usePoolManager) {
        if (auto* pools = runtime()->singleIfAny<Halden::Pooling::PoolManager>())
            return pools->Get(tmpl, position, rotation);
    }
    return engine::instantiate(tmpl, position, rotation);
}

void PilotedVehicleSpawner::Spawn() {
    Spawner::Spawn();
    if (pilotTemplates.empty() || vehicleTemplates.empty()) {
        throw std::runtime_error("PilotedVehicleSpawner on " + node()->path() +
                                 " needs at least one pilot template and one vehicle template");
    }
    glm::vec3 p = node()->position();
    if (warpIn) p -= node()->forward() * warpDistance;
    // The two picks are independent, and using the list size as the limit relies on the upper
    // bound of range being exclusive.
    const engine::TemplateRef& pilotTemplate = pilotTemplates[static_cast<std::size_t>(
        engine::Random::range(0, static_cast<int>(pilotTemplates.size())))];
    const engine::TemplateRef& vehicleTemplate = vehicleTemplates[static_cast<std::size_t>(
        engine::Random::range(0, static_cast<int>(vehicleTemplates.size())))];
    engine::Node* pilotNode = make(pilotTemplate, p, node()->rotation());
    engine::Node* vehicleNode = make(vehicleTemplate, p, node()->rotation());
    pilot = engine::Ref<GameAgent>(pilotNode ? pilotNode->getComponent<GameAgent>() : nullptr);
    vehicle = engine::Ref<Vehicle>(vehicleNode ? vehicleNode->getComponent<Vehicle>() : nullptr);
    // If both components are missing, the message names the pilot template.
    if (!pilot || !vehicle) {
        throw std::runtime_error("PilotedVehicleSpawner on " + node()->path() + ": template \"" +
                                 (!pilot ? pilotTemplate.name() : vehicleTemplate.name()) + "\" has no " +
                                 (!pilot ? "GameAgent" : "Vehicle") + " on its root");
    }
    // A pooled object may come back from earlier use, so both are reset before the pilot enters.
    pilot->Revive();
    vehicle->Restore();
    if (warpIn) StartAnimation();
    pilot->EnterVehicle(vehicle.get());
}

void PilotedVehicleSpawner::StartAnimation() {
    animating = true;
    // Kinematic keeps forces and gravity from pulling the vehicle off the path while
    // UpdateAnimation places it.
    if (engine::Rigidbody* body = bodyOf(vehicle.get())) body->setIsKinematic(true);
    if (warpIn) {
        warpStartTime = static_cast<float>(engine::Time::time());
        if (warpAudio) warpAudio->PlayDelayed(warpAudioDelay);
    }
}

void PilotedVehicleSpawner::UpdateAnimation() {
    if (!vehicle) {
        animating = false;
        return;
    }
    // The end point is read again every frame, so a spawner that moves carries the whole path with
    // it.
    const glm::vec3 end = node()->position();
    // A warpTime of zero or less counts as already finished, which also avoids dividing by zero.
    const float t =
        warpTime > 0.0f ? (static_cast<float>(engine::Time::time()) - warpStartTime) / warpTime : 1.0f;
    if (t >= 1.0f) {
        // The last step ignores the curve and places the vehicle exactly at the end, however far
        // the frame overshot.
        vehicle->node()->setPosition(end);
        if (engine::Rigidbody* body = bodyOf(vehicle.get())) {
            // Following the warp gave the kinematic body the warp's speed; the vehicle arrives at
            // rest instead of flying on past the spawn point.
            body->setIsKinematic(false);
            body->setPosition(end);
            body->setVelocity(glm::vec3(0.0f));
            body->setAngularVelocity(glm::vec3(0.0f));
        }
        animating = false;
        return;
    }
    // With the defaults, 0.25 s into a 0.5 s warp gives t = 0.5 and a = 0.5, so the vehicle is 500
    // units behind the spawner.
    const float a = warpPositionCurve.evaluate(t);
    const glm::vec3 start = end - node()->forward() * warpDistance;
    vehicle->node()->setPosition(a * end + (1.0f - a) * start);
}

void PilotedVehicleSpawner::update() {
    if (animating) UpdateAnimation();
}

// Registers the settings on top of the base's; the warp progress and the spawned pair are run-time
// state and stay out.
void PilotedVehicleSpawner::describe(engine::Schema<PilotedVehicleSpawner>& s) {
    s.base<Spawner>();
    s.field("pilotTemplates", &PilotedVehicleSpawner::pilotTemplates);
    s.field("vehicleTemplates", &PilotedVehicleSpawner::vehicleTemplates);
    s.field("warpIn", &PilotedVehicleSpawner::warpIn);
    s.field("warpPositionCurve", &PilotedVehicleSpawner::warpPositionCurve);
    s.field("warpTime", &PilotedVehicleSpawner::warpTime);
    s.field("warpDistance", &PilotedVehicleSpawner::warpDistance);
    s.field("warpAudio", &PilotedVehicleSpawner::warpAudio);
    s.field("warpAudioDelay", &PilotedVehicleSpawner::warpAudioDelay);
}

}  // namespace Halden::Skirmish
