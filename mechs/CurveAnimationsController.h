#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

enum class CurveAnimationType { Position = 0, Rotation = 1 };

/// One procedural motion of a transform: its local position or rotation blends from start to
/// end along `curve`, `frequency` cycles per unit of position.
struct CurveAnimation {
    bool enabled = true;
    engine::Ref<engine::Node> animatedTransform;
    CurveAnimationType type = CurveAnimationType::Position;
    float frequency = 1.0f;
    float offset = 0.0f;
    bool relativeToCurrent = false;
    glm::vec3 startRotation{0.0f};
    glm::vec3 endRotation{0.0f};
    glm::vec3 startPosition{0.0f};
    glm::vec3 endPosition{0.0f};
    glm::vec3 originalPosition{0.0f};
    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::anim::AnimationCurve curve = engine::anim::AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f);

    static void describe(engine::Schema<CurveAnimation>& s);
};

/// Moves or turns transforms along curves: a cockpit bob driven by walking strength, or a
/// one-shot jolt (always one second long) on landing.
class CurveAnimationsController : public engine::Component {
public:
    std::vector<CurveAnimation> curveAnimations;
    float animationShotTime = 1.0f;
    float animationShotStartTime = 0.0f;
    bool animating = false;
    bool animateOnUpdate = false;

    /// Records every animated transform's local pose.
    void onStart() override;
    void update() override;
    virtual void PlayOneShot();
    /// Animate(strength, current game time).
    virtual void Animate(float animationStrength);
    virtual void Animate(float animationStrength, float position);
    /// Every animation back to its recorded local pose.
    void ResetAnimations();

    static void describe(engine::Schema<CurveAnimationsController>& s);

private:
    void recordPoses();
    bool recorded_ = false;
};

}  // namespace Halden::Skirmish
