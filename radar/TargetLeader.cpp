/*
 * Predicts where a moving target and a shot of constant speed meet. Each update takes the target's
 * aim point or node position, reads its velocity from a linkable variable, solves for the meeting
 * time and publishes the result through the field and then the event. Without a target nothing is
 * updated, so leadTargetPosition keeps its last value.
 */
#include "radar/TargetLeader.h"

#include <cmath>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "radar/RadarMath.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish::Radar {

glm::vec3 TargetLeader::GetLeadPosition(const glm::vec3& shooterPosition, float interceptSpeed,
                                        const glm::vec3& targetPosition, const glm::vec3& targetVelocity) {
    const glm::vec3 toTarget = targetPosition - shooterPosition;
    const float d = glm::length(toTarget);
    const float v = glm::length(targetVelocity);
    const float k = std::cos(angleDegrees(toTarget, targetVelocity) * 0.0174533f);
    // Squaring |toTarget + velocity * t| = interceptSpeed * t gives a*t^2 + b*t + c = 0. For a
    // target 100 away, receding at 10, and a shot at 20: a = -300, b = 2000, c = 10000, the roots
    // are 10 and about -3.3, and the aim point lies 200 away.
    const float a = v * v - interceptSpeed * interceptSpeed;
    const float b = 2.0f * d * v * k;
    const float c = d * d;
    float t = 0.0f;
    // Equal speeds leave a linear equation, and dividing by 2a would fail.
    if (a == 0.0f) {
        if (b == 0.0f) return targetPosition;
        t = -c / b;
    } else {
        const float discriminant = b * b - 4.0f * a * c;
        if (discriminant < 0.0f) return targetPosition;
        const float r = std::sqrt(discriminant);
        // With a shot faster than the target the roots do not share a sign, so the larger is the
        // one not in the past.
        t = std::max((-b - r) / (2.0f * a), (-b + r) / (2.0f * a));
    }
    // A meeting in the past means the shot cannot catch the target.
    if (!(t >= 0.0f) || !std::isfinite(t)) return targetPosition;
    return targetPosition + targetVelocity * t;
}

Trackable* TargetLeader::Target() const {
    return target.get();
}
void TargetLeader::SetTarget(Trackable* t) {
    target = t;
}
void TargetLeader::ClearTarget() {
    target.reset();
}

void TargetLeader::update() {
    const Trackable* t = target.get();
    if (!t) return;
    const glm::vec3 aim = useTargetBoundsCenter ? t->aimPoint() : t->node()->position();
    // Zero speed means no lead: the aim point itself is published.
    if (interceptSpeed == 0.0f) {
        leadTargetPosition = aim;
        onLeadTargetPositionUpdated.invoke(aim);
        return;
    }
    const LinkableVariable* velocity = t->variable(targetVelocityKey);
    // A target without that variable is treated as standing still.
    const glm::vec3 v = velocity ? velocity->Vector3Value() : glm::vec3(0.0f);
    leadTargetPosition = GetLeadPosition(node()->position(), interceptSpeed, aim, v);
    onLeadTargetPositionUpdated.invoke(leadTargetPosition);
}

void TargetLeader::describe(engine::Schema<TargetLeader>& s) {
    s.field("interceptSpeed", &TargetLeader::interceptSpeed)
        .field("targetVelocityKey", &TargetLeader::targetVelocityKey)
        .field("useTargetBoundsCenter", &TargetLeader::useTargetBoundsCenter)
        .event("onLeadTargetPositionUpdated", &TargetLeader::onLeadTargetPositionUpdated)
        .operation("ClearTarget", &TargetLeader::ClearTarget)
        .operation("SetTarget", &TargetLeader::SetTarget)
        .operation("ClearTarget", &TargetLeader::ClearTarget);
}

}  // namespace Halden::Skirmish::Radar
