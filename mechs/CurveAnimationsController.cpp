/*
 * Drives node poses from curves, as a one-shot, as a loop or with a strength and position given by
 * the caller. All three end in the two-argument Animate, which puts the recorded poses back and
 * then applies the enabled entries in list order. The poses are recorded in onStart, and also by a
 * reset that comes before it; they are the rest state that strength 0 returns to.
 */
#include "mechs/CurveAnimationsController.h"

#include <cmath>

#include "engine/content/CodecJson.h"
#include "engine/content/Schema.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace Halden::Skirmish {

namespace {
/// a mod b, never negative for b > 0.
float wrap(float a, float b) {
    // fmod keeps the sign of a, so wrap(-0.25, 1) gets -0.25 and adds 1 to give 0.75.
    const float r = std::fmod(a, b);
    return r < 0.0f ? r + b : r;
}
}  // namespace

void CurveAnimationsController::onStart() {
    recordPoses();
}

void CurveAnimationsController::recordPoses() {
    for (CurveAnimation& a : curveAnimations) {
        if (!a.animatedTransform) continue;
        a.originalPosition = a.animatedTransform->localPosition();
        a.originalRotation = a.animatedTransform->localRotation();
    }
    recorded_ = true;
}

void CurveAnimationsController::PlayOneShot() {
    animationShotStartTime = static_cast<float>(engine::Time::time());
    animating = true;
}

void CurveAnimationsController::update() {
    const float now = static_cast<float>(engine::Time::time());
    if (animating) {
        const float elapsed = now - animationShotStartTime;
        if (elapsed > 1.0f) {
            // The last pose is taken at animationShotTime, whatever the frame's elapsed time was;
            // at 1 with a frequency of 1 that wraps to phase 0, the same as the start of the shot.
            Animate(1.0f, animationShotTime);
            animating = false;
        } else {
            Animate(1.0f, elapsed);
        }
    } else if (animateOnUpdate && animationShotTime > 0.0f) {
        // Loops the position from 0 to 1 over animationShotTime seconds: at time 5 with 2 seconds
        // it is 1 / 2 = 0.5.
        Animate(1.0f, wrap(now, animationShotTime) / animationShotTime);
    }
}

void CurveAnimationsController::Animate(float animationStrength) {
    Animate(animationStrength, static_cast<float>(engine::Time::time()));
}

void CurveAnimationsController::ResetAnimations() {
    if (!recorded_) recordPoses();
    for (const CurveAnimation& a : curveAnimations) {
        if (!a.animatedTransform) continue;
        a.animatedTransform->setLocalPosition(a.originalPosition);
        a.animatedTransform->setLocalRotation(a.originalRotation);
    }
}

void CurveAnimationsController::Animate(float strength, float position) {
    // Without the reset, relative entries would add to the last frame's result and drift away.
    ResetAnimations();
    for (const CurveAnimation& a : curveAnimations) {
        if (!a.enabled || !a.animatedTransform || a.frequency == 0.0f) continue;
        engine::Node& n = *a.animatedTransform;
        const float period = 1.0f / a.frequency;
        // The fraction of the cycle, shifted by the offset: frequency 2 gives a period of 0.5,
        // position 1.3 leaves 0.3, which is 0.6 of a cycle, and an offset of 0.5 makes 1.1,
        // wrapped to 0.1.
        const float phase = wrap(wrap(position, period) / period + a.offset, 1.0f);
        const float t = a.curve.evaluate(phase);
        if (a.type == CurveAnimationType::Position) {
            // The node's present position already holds what earlier entries did to it in this
            // call, so relative entries stack in list order; a non-relative one replaces them at
            // full strength.
            const glm::vec3 base = a.relativeToCurrent ? n.localPosition() : glm::vec3(0.0f);
            const glm::vec3 p = t * (a.endPosition + base) + (1.0f - t) * (a.startPosition + base);
            n.setLocalPosition(strength * p + (1.0f - strength) * a.originalPosition);
        } else {
            glm::quat start = engine::quatFromEuler(a.startRotation);
            glm::quat end = engine::quatFromEuler(a.endRotation);
            if (a.relativeToCurrent) {
                // Multiplying on the right turns about the node's own axes as they stand after
                // earlier entries.
                start = n.localRotation() * start;
                end = n.localRotation() * end;
            }
            const glm::quat r = glm::slerp(start, end, t);
            n.setLocalRotation(glm::slerp(a.originalRotation, r, strength));
        }
    }
}

void CurveAnimation::describe(engine::Schema<CurveAnimation>& s) {
    s.field("enabled", &CurveAnimation::enabled)
        .field("animatedTransform", &CurveAnimation::animatedTransform)
        .field("type", &CurveAnimation::type)
        .field("frequency", &CurveAnimation::frequency)
        .field("offset", &CurveAnimation::offset)
        .field("relativeToCurrent", &CurveAnimation::relativeToCurrent)
        .field("startRotation", &CurveAnimation::startRotation)
        .field("endRotation", &CurveAnimation::endRotation)
        .field("startPosition", &CurveAnimation::startPosition)
        .field("endPosition", &CurveAnimation::endPosition)
        .field("originalPosition", &CurveAnimation::originalPosition)
        .field("originalRotation", &CurveAnimation::originalRotation)
        .field("curve", &CurveAnimation::curve);
}

void CurveAnimationsController::describe(engine::Schema<CurveAnimationsController>& s) {
    using C = CurveAnimationsController;
    s.field("curveAnimations", &C::curveAnimations)
        .field("animationShotTime", &C::animationShotTime)
        .field("animationShotStartTime", &C::animationShotStartTime)
        .field("animating", &C::animating)
        .field("animateOnUpdate", &C::animateOnUpdate)
        .operation("PlayOneShot", &C::PlayOneShot)
        .operation("ResetAnimations", &C::ResetAnimations);
}

}  // namespace Halden::Skirmish
