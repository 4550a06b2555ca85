#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "mechs/LocomotionValues.h"

namespace engine {
class Node;
template <class T>
class Schema;
namespace audio {
class AudioSource;
}
}  // namespace engine

namespace Halden::Skirmish {

class RigidbodyCharacterController;

/// Footstep sounds for any motor, from the heights of two foot bones, alternating feet.
class RigidbodyCharacterFootstepAudio : public engine::Component {
public:
    using Foot = FootTurn;

    engine::Ref<RigidbodyCharacterController> m_RigidbodyCharacterController;
    engine::Ref<engine::Node> leftFoot;
    engine::Ref<engine::Node> rightFoot;
    float footstepDownHeightThreshold = 0.0f;
    engine::Ref<engine::audio::AudioSource> footstepAudio;
    bool leftFootDown = false;
    bool rightFootDown = false;
    Foot nextFoot = Foot::Any;

    void afterUpdate() override;

    static void describe(engine::Schema<RigidbodyCharacterFootstepAudio>& s);
};

}  // namespace Halden::Skirmish
