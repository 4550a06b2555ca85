/*
 * Runs a fuel tank against the mech's motor once per frame. Each update reads whether the motor is
 * thrusting, burns or recharges fuel, then tells the motor whether it may thrust and redraws the
 * gauge. Motor, rumble manager and gauge are each optional.
 */
#include "mission/JetpackFuel.h"

#include <algorithm>

#include "camera/effects/RumbleManager.h"
#include "engine/content/Schema.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "mechs/IJetpackMotor.h"
#include "mission/UIFillBarController.h"

namespace {

// The tank is capped at this constant, not at maxFuel: a bigger tank still holds 100.
constexpr float kFuelCap = 100.0f;

}  // namespace

// Gives nullptr both for an empty reference and for a component that doesn't implement
// IJetpackMotor; update then just recharges.
IJetpackMotor* JetpackFuel::Motor() const {
    return dynamic_cast<IJetpackMotor*>(characterController.get());
}

void JetpackFuel::onCreate() {
    currentFuel = maxFuel;
}

void JetpackFuel::update() {
    IJetpackMotor* motor = Motor();
    const float dt = engine::Time::deltaTime();
    if (motor && motor->Jetpacking()) {
        currentFuel -= usageRate * dt;
        if (auto* rumble = runtime()->singleIfAny<Halden::Effects::RumbleManager>())
            rumble->AddSingleFrameRumble(jetpackRumbleLevel);
    } else {
        currentFuel += rechargeRate * dt;
    }
    // Has to come before the two uses below: a last burn can take the level under zero, and the
    // clamp turns that into exactly 0, which switches thrust off.
    currentFuel = std::clamp(currentFuel, 0.0f, kFuelCap);
    if (motor) motor->SetJetpackingEnabled(currentFuel > 0.0f);
    if (fuelGauge) fuelGauge->SetFillAmount(maxFuel != 0.0f ? currentFuel / maxFuel : 0.0f);
}

void JetpackFuel::describe(engine::Schema<JetpackFuel>& s) {
    s.field("maxFuel", &JetpackFuel::maxFuel)
        .field("rechargeRate", &JetpackFuel::rechargeRate)
        .field("usageRate", &JetpackFuel::usageRate)
        .field("characterController", &JetpackFuel::characterController)
        .field("fuelGauge", &JetpackFuel::fuelGauge)
        .field("jetpackRumbleLevel", &JetpackFuel::jetpackRumbleLevel);
}
