/*
 * Stores steering, movement and boost inputs for a flight engine and applies no force itself. The
 * setters clamp what they store, and a derived class turns it into motion. The activation flag
 * does not block the setters; only disabled controls do. Inputs set at placement are saved in
 * onCreate and restored on each enable, so a reused object does not inherit those of its last
 * flight.
 */
#include "combat/missiles/Engines.h"

#include "engine/content/Schema.h"

namespace Halden::Skirmish {

namespace {
// Clamps each component on its own, not the length: (2, -0.5, 0) becomes (1, -0.5, 0), and (1, 1,
// 1) passes unchanged.
glm::vec3 clampUnit(const glm::vec3& v) {
    return glm::clamp(v, glm::vec3(-1.0f), glm::vec3(1.0f));
}
}  // namespace

void Engines::onStart() {
    if (activateEnginesAtStart) SetEngineActivation(true);
}

// Has to run before the first onEnable, which copies these values back and would otherwise
// overwrite the placed inputs with zeros.
void Engines::onCreate() {
    placedSteeringInputs_ = steeringInputs;
    placedMovementInputs_ = movementInputs;
    placedBoostInputs_ = boostInputs;
}

void Engines::onEnable() {
    steeringInputs = placedSteeringInputs_;
    movementInputs = placedMovementInputs_;
    boostInputs = placedBoostInputs_;
    // Lives after the first (a pooled missile) run their engines from the start again.
    if (started() && activateEnginesAtStart) SetEngineActivation(true);
}

// Works even while the controls are disabled, since it writes the fields directly instead of going
// through the setters.
void Engines::SetEngineActivation(bool setActivated) {
    enginesActivated = setActivated;
    if (!setActivated) {
        steeringInputs = glm::vec3(0.0f);
        movementInputs = glm::vec3(0.0f);
    }
}

void Engines::SetMovementInputs(const glm::vec3& inputs) {
    if (controlsDisabled) return;
    // With the default limits a z input of -1 is stored as -0.1, so reverse thrust is far weaker
    // than forward.
    movementInputs = glm::clamp(inputs, minMovementInputs, maxMovementInputs);
}

void Engines::IncrementMovementInputs(const glm::vec3& delta) {
    if (controlsDisabled) return;
    // The clamped sum is what is kept, so overshoot is forgotten: 0.9 plus 0.3 gives 1, and taking
    // 0.3 off again gives 0.7.
    movementInputs = glm::clamp(movementInputs + delta, minMovementInputs, maxMovementInputs);
}

void Engines::SetSteeringInputs(const glm::vec3& inputs) {
    if (controlsDisabled) return;
    steeringInputs = clampUnit(inputs);
}

void Engines::IncrementSteeringInputs(const glm::vec3& delta) {
    if (controlsDisabled) return;
    steeringInputs = clampUnit(steeringInputs + delta);
}

void Engines::SetBoostInputs(const glm::vec3& inputs) {
    if (controlsDisabled) return;
    boostInputs = clampUnit(inputs);
}

void Engines::ClearAllInputs() {
    steeringInputs = movementInputs = boostInputs = glm::vec3(0.0f);
}

// The base has no forces to derive a speed from, so it reports zero; VehicleEngines3D computes
// real values.
glm::vec3 Engines::GetDefaultMaxSpeedByAxis(bool) const {
    return glm::vec3(0.0f);
}

glm::vec3 Engines::GetCurrentMaxSpeedByAxis(bool) const {
    return glm::vec3(0.0f);
}

// Inputs already stored are not clamped again; the new limits apply from the next movement call.
// Each minimum must not exceed its maximum.
void Engines::SetMovementInputLimits(const glm::vec3& min, const glm::vec3& max) {
    minMovementInputs = min;
    maxMovementInputs = max;
}

void Engines::describe(engine::Schema<Engines>& s) {
    s.field("enginesActivated", &Engines::enginesActivated)
        .field("controlsDisabled", &Engines::controlsDisabled)
        .field("activateEnginesAtStart", &Engines::activateEnginesAtStart)
        .field("minMovementInputs", &Engines::minMovementInputs)
        .field("maxMovementInputs", &Engines::maxMovementInputs)
        .operation("SetEngineActivation", &Engines::SetEngineActivation)
        .operation("SetMovementInputs", &Engines::SetMovementInputs)
        .operation("SetSteeringInputs", &Engines::SetSteeringInputs)
        .operation("SetBoostInputs", &Engines::SetBoostInputs)
        .operation("ClearAllInputs", &Engines::ClearAllInputs);
}

}  // namespace Halden::Skirmish
