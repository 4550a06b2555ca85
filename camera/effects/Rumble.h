#pragma once

#include <glm/glm.hpp>

namespace Halden::Effects {

/// A timed rumble: an attack-sustain-decay envelope at a world position.
struct Rumble {
    bool distanceBased = true;
    glm::vec3 position{0.0f};
    float maxLevel = 1.0f;
    float attackTime = 0.05f;
    float sustainTime = 0.2f;
    float decayTime = 0.6f;
    /// Scene time when the rumble was added.
    float startTime = 0.0f;

    float Duration() const { return attackTime + sustainTime + decayTime; }
    /// Envelope at age `t` (seconds since start): rises over the attack, holds, then decays.
    float Envelope(float t) const;
};

}  // namespace Halden::Effects
