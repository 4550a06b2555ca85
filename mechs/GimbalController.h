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

/// A two-axis aiming gimbal: the horizontal pivot turns about its local up axis (yaw), the
/// vertical pivot, its child, about its local right axis (pitch; positive looks down). It turns
/// either by angles (look input) or by one PID-like tracking step per call towards a world point.
class GimbalController : public engine::Component {
public:
    bool disabled = false;
    engine::Ref<engine::Node> horizontalPivot;
    engine::Ref<engine::Node> verticalPivot;
    engine::Ref<engine::Node> gimbalChild;
    bool noConstraintsHorizontal = true;
    bool noConstraintsVertical = false;
    float horizontalArc = 360.0f;
    float minVerticalPivotAngle = -90.0f;
    float maxVerticalPivotAngle = 90.0f;
    float proportionalCoefficient = 0.5f;
    float integralCoefficient = 0.0f;
    float derivativeCoefficient = 0.1f;
    float maxHorizontalAngularVelocity = 3.0f;
    float maxVerticalAngularVelocity = 3.0f;
    float proportionalValue_HorizontalPivot = 0.0f;
    float integralValue_HorizontalPivot = 0.0f;
    float derivativeValue_HorizontalPivot = 0.0f;
    float proportionalValue_VerticalPivot = 0.0f;
    float integralValue_VerticalPivot = 0.0f;
    float derivativeValue_VerticalPivot = 0.0f;

    bool Disabled() const { return disabled; }
    void SetDisabled(bool value) { disabled = value; }
    engine::Node* HorizontalPivot() const { return horizontalPivot.get(); }
    engine::Node* VerticalPivot() const { return verticalPivot.get(); }
    bool NoConstraintsHorizontal() const { return noConstraintsHorizontal; }
    bool NoConstraintsVertical() const { return noConstraintsVertical; }

    virtual void SetGimbalRotation(glm::quat horizontalPivotLocalRotation,
                                   glm::quat verticalPivotLocalRotation);
    /// One tracking step towards `target`; `angleToTarget` gets the angle between the vertical
    /// pivot's forward axis and the direction to the target (180 when disabled).
    virtual void TrackPosition(glm::vec3 target, float& angleToTarget, bool snapToTarget);
    /// Turns by the given degrees, within the limits.
    virtual void Rotate(float horizontalRotation, float verticalRotation);
    virtual void ResetGimbal(bool snapToCenter);
    virtual void SetGimbalChildLocalPosition(glm::vec3 localPosition);

    /// Wraps an angle into -180..180 (180 and -180 stay as they are).
    static float WrapTo180Split(float angle);

    /// Wrapped local yaw of the horizontal pivot and local pitch of the vertical pivot.
    float HorizontalAngle() const;
    float VerticalAngle() const;

    static void describe(engine::Schema<GimbalController>& s);

private:
    bool hasPivots() const { return horizontalPivot && verticalPivot; }
    /// The vertical pivot's offset from the gimbal origin in the gimbal's local axes, unscaled.
    glm::vec3 verticalPivotOffset() const;
    /// step = P + I + D of `error` with the given terms, clamped to +-maxStep.
    float pidStep(float error, float& p, float& i, float& d, float maxStep) const;
};

}  // namespace Halden::Skirmish
