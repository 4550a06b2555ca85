#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class MechController;

/// A scripted pilot for show and test scenes: walks its mech round a loop (forward input with a
/// steady turn), optionally jumps and flies on the jetpack every few seconds, and optionally keeps
/// the torso on a target.
class MechYardPilot : public engine::Component {
public:
    engine::Ref<MechController> mech;
    float forward = 0.5f;
    /// Forward input while airborne (jetpack thrust follows it).
    float airForward = 0.5f;
    /// Degrees per physics step.
    float turn = 0.6f;
    bool run = false;
    /// Seconds between jumps; 0 never jumps.
    float jumpInterval = 0.0f;
    /// Seconds of jetpack thrust after each jump.
    float jetpackTime = 0.0f;
    engine::Ref<engine::Node> lookTarget;
    bool walking = true;

    /// Stops or restarts the loop; stopping puts the mech back where it started, facing its
    /// start heading, and the torso straight ahead (for pictures from fixed cameras).
    void SetWalking(bool walk);

    void onCreate() override;
    void update() override;

    static void describe(engine::Schema<MechYardPilot>& s);

private:
    float sinceJump_ = 0.0f;
    glm::vec3 startPosition_{0.0f};
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Halden::Skirmish
