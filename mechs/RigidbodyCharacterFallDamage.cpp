/*
 * Turns a landing into damage: onCreate hooks OnGrounded to the motor's onGrounded event, and each
 * landing then runs through the list of entries. An entry scales the downward speed to a 0 to 1
 * fraction, which its curve turns into damage and which also sets the animator value and the sound
 * volume.
 */
#include "mechs/RigidbodyCharacterFallDamage.h"

#include <algorithm>

#include "combat/Damageable.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "mechs/RigidbodyCharacterController.h"

namespace Halden::Skirmish {

void RigidbodyCharacterFallDamage::onCreate() {
    if (!characterController) characterController = node()->getComponent<RigidbodyCharacterController>();
    for (std::size_t i = 0; i < fallAffectedDamageables.size(); ++i) {
        const auto& e = fallAffectedDamageables[i];
        if (e.maxFallDamageVelocity <= e.minFallDamageVelocity) {
            engine::log::warn(
                "RigidbodyCharacterFallDamage on {}: fallAffectedDamageables[{}] maxFallDamageVelocity "
                "({}) must exceed minFallDamageVelocity ({}); that entry deals no damage",
                node()->path(), i, e.maxFallDamageVelocity, e.minFallDamageVelocity);
        }
    }
    // subscribed_ keeps the motor that was really hooked, so onDestroy unhooks that one even if
    // characterController is changed later.
    if (characterController) {
        characterController->onGrounded.add(this, &RigidbodyCharacterFallDamage::OnGrounded);
        subscribed_ = characterController;
    }
}

void RigidbodyCharacterFallDamage::onDestroy() {
    if (subscribed_) subscribed_->onGrounded.remove(this, &RigidbodyCharacterFallDamage::OnGrounded);
}

void RigidbodyCharacterFallDamage::OnGrounded(glm::vec3 landingVelocity) {
    for (const FallAffectedDamageable& e : fallAffectedDamageables) {
        // With limits 10 and 30, landing at y = -20 gives (20 - 10) / 20 = 0.5; at or below 10 it
        // is 0, from 30 up it is 1.
        const float span = e.maxFallDamageVelocity - e.minFallDamageVelocity;
        // An empty span would divide by zero; onCreate reported it, the entry stays harmless.
        const float fraction =
            span > 0.0f ? std::clamp((-landingVelocity.y - e.minFallDamageVelocity) / span, 0.0f, 1.0f)
                        : 0.0f;
        const float damage = e.landingVelocityToDamageCurve.evaluate(fraction) * e.maxFallDamage;
        // Tiny amounts are dropped, and an entry without a damageable still drives the animator
        // and sound below.
        if (damage > 0.001f && e.damageable) {
            e.damageable->Damage(damage, e.damageable->node()->position(), nullptr, nullptr);
        }
        // The animator takes the fraction before the curve. Entries write it in turn, so the last
        // one's value stays.
        if (animatorController && !fallDamageAnimatorKey.empty()) {
            animatorController->setFloat(fallDamageAnimatorKey, fraction);
        }
        if (landDamageAudio) {
            landDamageAudio->setVolume(fraction);
            landDamageAudio->Stop();
            landDamageAudio->Play();
        }
    }
}

void RigidbodyCharacterFallDamage::describe(engine::Schema<RigidbodyCharacterFallDamage>& s) {
    using C = RigidbodyCharacterFallDamage;
    s.field("characterController", &C::characterController)
        .field("fallAffectedDamageables", &C::fallAffectedDamageables)
        .field("animatorController", &C::animatorController)
        .field("fallDamageAnimatorKey", &C::fallDamageAnimatorKey)
        .field("landDamageAudio", &C::landDamageAudio);
}

}  // namespace Halden::Skirmish
