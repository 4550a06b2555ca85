/*
 * Runs a cooldown value down to zero and tells listeners about it. SetValue or StartCooling starts
 * it, update lowers it each frame, and FinishCooling ends it.
 */
#include "mission/CooldownTimer.h"

#include <algorithm>

#include "engine/content/Schema.h"
#include "engine/core/Time.h"

void CooldownTimer::SetValue(float v) {
    // Stored before StartCooling, which reports the current value.
    currentValue = std::clamp(v, 0.0f, 1.0f);
    if (currentValue > 0.0f) StartCooling();
}

void CooldownTimer::StartCooling() {
    isCooling = true;
    onCooldownStarted.invoke();
    onCooldownValueChanged.invoke(currentValue);
}

// The state is reset before the events fire, so a new cooldown started by a listener is not
// overwritten.
void CooldownTimer::FinishCooling() {
    isCooling = false;
    currentValue = 0.0f;
    onCooldownValueChanged.invoke(0.0f);
    onCooldownFinished.invoke();
}

void CooldownTimer::update() {
    if (!isCooling || !cooldownEnabled) return;
    // At a rate of 5 a 0.02 s frame takes off 0.1, so a full cooldown lasts 0.2 s; while disabled
    // the value holds.
    currentValue -= cooldownRate * engine::Time::deltaTime();
    if (currentValue > 0.0f) {
        onCooldownValueChanged.invoke(currentValue);
    } else {
        FinishCooling();
    }
}

void CooldownTimer::describe(engine::Schema<CooldownTimer>& s) {
    s.field("currentValue", &CooldownTimer::currentValue)
        .field("cooldownRate", &CooldownTimer::cooldownRate)
        .field("cooldownEnabled", &CooldownTimer::cooldownEnabled)
        .event("onCooldownStarted", &CooldownTimer::onCooldownStarted)
        .event("onCooldownFinished", &CooldownTimer::onCooldownFinished)
        .event("onCooldownValueChanged", &CooldownTimer::onCooldownValueChanged)
        .operation("SetValue", &CooldownTimer::SetValue)
        .operation("StartCooling", &CooldownTimer::StartCooling)
        .operation("FinishCooling", &CooldownTimer::FinishCooling);
}
