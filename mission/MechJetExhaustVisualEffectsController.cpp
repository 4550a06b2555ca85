/*
 * Feeds the shared exhaust effects from a mech's motor: each frame it eases the cruising amount
 * towards 1 or 0 and passes it on with no boost.
 */
#include "mission/MechJetExhaustVisualEffectsController.h"

#include <algorithm>

#include "engine/content/Schema.h"
#include "engine/core/Time.h"
#include "mechs/IJetpackMotor.h"

IJetpackMotor* MechJetExhaustVisualEffectsController::Motor() const {
    return dynamic_cast<IJetpackMotor*>(characterController.get());
}

void MechJetExhaustVisualEffectsController::update() {
    const IJetpackMotor* motor = Motor();
    const float wanted = motor && motor->Jetpacking() ? 1.0f : 0.0f;
    // Covers a share of the remaining gap: a 0.02 second frame moves 10 percent, so 0 goes to 0.1,
    // then 0.19. The clamp prevents overshoot on frames longer than 0.2 seconds.
    const float t = std::clamp(5.0f * engine::Time::deltaTime(), 0.0f, 1.0f);
    cruisingEffectsAmount += (wanted - cruisingEffectsAmount) * t;
    SetEffects(cruisingEffectsAmount, 0.0f);
}

void MechJetExhaustVisualEffectsController::describe(
    engine::Schema<MechJetExhaustVisualEffectsController>& s) {
    s.base<JetExhaustVisualEffectsController>().field(
        "characterController", &MechJetExhaustVisualEffectsController::characterController);
}
