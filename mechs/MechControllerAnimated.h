#pragma once

#include <string>

#include "mechs/LocomotionValues.h"
#include "mechs/MechController.h"

namespace engine {
namespace anim {
class Animator;
}
namespace audio {
class AudioSource;
}
}  // namespace engine

namespace Halden::Skirmish {

class CurveAnimationsController;

/// The mech controller with its animation built in: it feeds the leg state machine a forward and
/// a turn value, holds the mech still through a landing, triggers the jump animation, sounds
/// footsteps from the feet's heights and fades the jetpack and torso-rotation sounds.
class MechControllerAnimated : public MechController {
public:
    using Foot = FootTurn;

    engine::Ref<engine::anim::Animator> animatorController;
    std::string forwardAnimatorFloatValue = "Forward";
    std::string turnAnimatorFloatValue = "Turn";
    engine::Ref<CurveAnimationsController> cockpitAnimations;
    engine::Ref<CurveAnimationsController> landAnimation;
    engine::Ref<engine::Node> leftFoot;
    engine::Ref<engine::Node> rightFoot;
    float footstepDownHeightThreshold = 0.0f;
    float landingAnimationTime = 1.0f;
    float landingStartTime = 0.0f;
    engine::Ref<engine::audio::AudioSource> lookRotationAudio;
    float maxRotationAudioVolume = 1.0f;
    engine::Ref<engine::audio::AudioSource> footstepAudio;
    engine::Ref<engine::audio::AudioSource> landAudio;
    engine::Ref<engine::audio::AudioSource> jumpAudio;
    engine::Ref<engine::audio::AudioSource> jetpackAudio;
    float maxJetpackAudioVolume = 0.5f;
    float forwardValue = 0.0f;
    bool landed = true;
    bool animationsEnabled = true;
    bool leftFootDown = false;
    bool rightFootDown = false;
    Foot nextFoot = Foot::Any;

    void SetAnimationsEnabled(bool enabled) { animationsEnabled = enabled; }
    /// Animation events of the landing clip.
    void OnLandingAnimationStarted();
    void OnLandingAnimationFinished() { landed = true; }

    void update() override;
    void Jump() override;
    bool CanJump() override;
    void SetGrounded(bool isGrounded) override;
    void physicsStep() override;

    static void describe(engine::Schema<MechControllerAnimated>& s);

private:
    void updateFootsteps(float strength);
    /// The foot's height in the mech's local space.
    float footHeight(const engine::Node& foot) const;
};

}  // namespace Halden::Skirmish
