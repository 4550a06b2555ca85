#pragma once

#include <glm/glm.hpp>

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// One proportional-integral-derivative term set. The integral grows per call, not per second,
/// and is held in [-1, 1]; the control value is not clamped.
struct PIDController {
    float proportionalCoefficient = 0.01f;
    float integralCoefficient = 0.0f;
    float derivativeCoefficient = 0.0f;
    float proportionalValue = 0.0f;
    float integralValue = 0.0f;
    float derivativeValue = 0.0f;
    float integralInfluence = 1.0f;

    void SetError(float error, float errorChangeRate);
    void SetIntegralInfluence(float influence) { integralInfluence = influence; }
    float GetControlValue() const;

    static void describe(engine::Schema<PIDController>& s);
};

enum class Axis { X = 0, Y = 1, Z = 2 };

/// One PID controller per axis.
struct PIDController3D {
    PIDController controllerXAxis;
    PIDController controllerYAxis;
    PIDController controllerZAxis;

    PIDController& controller(Axis axis);
    const PIDController& controller(Axis axis) const;
    void SetError(Axis axis, float error, float errorChangeRate) {
        controller(axis).SetError(error, errorChangeRate);
    }
    void SetIntegralInfluence(Axis axis, float influence) {
        controller(axis).SetIntegralInfluence(influence);
    }
    void SetIntegralInfluence(float influence);
    float GetControlValue(Axis axis) const { return controller(axis).GetControlValue(); }
    glm::vec3 GetControlValues() const;

    static void describe(engine::Schema<PIDController3D>& s);
};

}  // namespace Halden::Skirmish
