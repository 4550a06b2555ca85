#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/FallAffectedDamageable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
namespace anim {
class Animator;
}
namespace audio {
class AudioSource;
}
}  // namespace engine

namespace Halden::Skirmish {

class RigidbodyCharacterController;

/// Damages chosen parts of a mech when it lands hard: each entry maps the downward landing speed
/// through its curve onto its damage.
class RigidbodyCharacterFallDamage : public engine::Component {
public:
    engine::Ref<RigidbodyCharacterController> characterController;
    std::vector<FallAffectedDamageable> fallAffectedDamageables;
    engine::Ref<engine::anim::Animator> animatorController;
    std::string fallDamageAnimatorKey = "LandDamageAmount";
    engine::Ref<engine::audio::AudioSource> landDamageAudio;

    /// Subscribes to the motor's landing. Entries whose two velocities are equal are reported.
    void onCreate() override;
    void onDestroy() override;
    /// The landing handler, with the body's velocity at touch-down.
    void OnGrounded(glm::vec3 landingVelocity);

    static void describe(engine::Schema<RigidbodyCharacterFallDamage>& s);

private:
    engine::Ref<RigidbodyCharacterController> subscribed_;
};

}  // namespace Halden::Skirmish
