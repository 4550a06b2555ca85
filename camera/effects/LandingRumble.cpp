/*
 * Turns a character's landing event into a rumble at this object's position. The subscription
 * lasts from enable to disable. OnLanded asks LevelFor for a strength and passes anything above
 * zero to the RumbleManager.
 */
#include "camera/effects/LandingRumble.h"

#include <algorithm>

#include "camera/effects/RumbleManager.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "mechs/RigidbodyCharacterController.h"

namespace Halden::Effects {

void LandingRumble::onEnable() {
    // The controller must be set before enabling; otherwise nothing is subscribed until the next
    // enable.
    if (!characterController) return;
    landed_ = characterController->onGrounded.connect([this](glm::vec3 velocity) { OnLanded(velocity); });
}

void LandingRumble::onDisable() {
    landed_.disconnect();
}

float LandingRumble::LevelFor(glm::vec3 velocity) const {
    // Only the downward part counts, so fast sideways motion adds nothing.
    const float speed = -velocity.y;
    if (speed < minLandingSpeed) return 0.0f;
    // The lower bound keeps the division valid when both speeds are equal or reversed.
    const float span = std::max(maxLandingSpeed - minLandingSpeed, 0.001f);
    // Even the softest hard landing is felt: a quarter of the peak at the threshold.
    const float t = std::clamp((speed - minLandingSpeed) / span, 0.0f, 1.0f);
    // With the defaults, 16.5 is halfway from 8 to 25: t is 0.5 and the level 0.625.
    return maxRumbleLevel * (0.25f + 0.75f * t);
}

void LandingRumble::OnLanded(glm::vec3 velocity) {
    const float level = LevelFor(velocity);
    if (level <= 0.0f) return;
    if (auto* manager = runtime()->singleIfAny<RumbleManager>())
        manager->AddRumble(true, node()->position(), level, attackTime, sustainTime, decayTime);
}

void LandingRumble::describe(engine::Schema<LandingRumble>& s) {
    using C = LandingRumble;
    s.field("characterController", &C::characterController)
        .field("minLandingSpeed", &C::minLandingSpeed)
        .field("maxLandingSpeed", &C::maxLandingSpeed)
        .field("maxRumbleLevel", &C::maxRumbleLevel)
        .field("attackTime", &C::attackTime)
        .field("sustainTime", &C::sustainTime)
        .field("decayTime", &C::decayTime);
}

}  // namespace Halden::Effects
