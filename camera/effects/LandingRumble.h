#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class RigidbodyCharacterController;
}

namespace Halden::Effects {

/// Shakes the world when the character lands hard: a landing faster than `minLandingSpeed`
/// adds a rumble at the character, its level rising with the speed up to `maxRumbleLevel` at
/// `maxLandingSpeed`. Softer landings (steps, small hops) add nothing.
class LandingRumble : public engine::Component {
public:
    engine::Ref<Skirmish::RigidbodyCharacterController> characterController;
    float minLandingSpeed = 8.0f;
    float maxLandingSpeed = 25.0f;
    float maxRumbleLevel = 1.0f;
    float attackTime = 0.02f;
    float sustainTime = 0.08f;
    float decayTime = 0.4f;

    void onEnable() override;
    void onDisable() override;
    /// The rumble level for a landing at `velocity` (0 for a soft one).
    float LevelFor(glm::vec3 velocity) const;

    static void describe(engine::Schema<LandingRumble>& s);

private:
    void OnLanded(glm::vec3 velocity);
    engine::ScopedConnection landed_;
};

}  // namespace Halden::Effects
