#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "mechs/AnimatorParameterItems.h"

namespace Halden::Skirmish {

class CurveAnimationsController;
class RigidbodyCharacterController;

/// Feeds any number of animation state machines from any character motor: forward and turn
/// floats, the grounded bool, landed and jump triggers, curve animations while walking and on
/// landing; and turns the motor's input off while a named animation state plays.
class RigidbodyCharacterAnimations : public engine::Component {
public:
    engine::Ref<RigidbodyCharacterController> m_RigidbodyCharacterController;
    std::vector<AnimatorStateSettings> animatorStateSettings;
    std::vector<AnimatorFloatParameterItem> forwardFloatParameterReceivers;
    std::vector<AnimatorFloatParameterItem> turnFloatParameterReceivers;
    std::vector<AnimatorBoolParameterItem> groundedBoolParameterReceivers;
    std::vector<AnimatorTriggerParameterItem> landedTriggerParameterReceivers;
    std::vector<AnimatorTriggerParameterItem> jumpTriggerParameterReceivers;
    std::vector<engine::Ref<CurveAnimationsController>> groundedMovementAnimations;
    std::vector<engine::Ref<CurveAnimationsController>> landedAnimations;
    float forwardValue = 0.0f;
    bool animationsEnabled = true;

    float ForwardValue() const { return forwardValue; }
    void SetAnimationsEnabled(bool enabled) { animationsEnabled = enabled; }

    /// Authoring defaults: the motor on this node and the state machine below it, with the
    /// standard parameter names and input blocking during "Landing".
    void reset() override;
    void onCreate() override;
    void onDestroy() override;
    void update() override;

    void OnGrounded(glm::vec3 landingVelocity);
    void OnAirborne();
    void OnJump();

    static void describe(engine::Schema<RigidbodyCharacterAnimations>& s);

private:
    void checkAnimatorStates();
    engine::Ref<RigidbodyCharacterController> subscribed_;
};

}  // namespace Halden::Skirmish
