/*
 * Turns an error into a control value by summing proportional, integral and derivative terms.
 * SetError stores the three terms and GetControlValue only adds them up, so reading twice changes
 * nothing while setting twice integrates twice. The 3D version keeps three independent controllers
 * and picks one by axis.
 */
#include "combat/missiles/PIDController.h"

#include <algorithm>

#include "engine/content/Schema.h"

namespace Halden::Skirmish {

void PIDController::SetError(float error, float errorChangeRate) {
    proportionalValue = proportionalCoefficient * error;
    integralValue =
        std::clamp(integralValue + integralInfluence * (integralCoefficient * error), -1.0f, 1.0f);
    derivativeValue = derivativeCoefficient * errorChangeRate;
}

float PIDController::GetControlValue() const {
    // Influence 0 hides the stored integral without erasing it, so it returns when the influence
    // is raised again.
    return proportionalValue + integralInfluence * integralValue + derivativeValue;
}

void PIDController::describe(engine::Schema<PIDController>& s) {
    s.field("proportionalCoefficient", &PIDController::proportionalCoefficient)
        .field("integralCoefficient", &PIDController::integralCoefficient)
        .field("derivativeCoefficient", &PIDController::derivativeCoefficient)
        .field("integralInfluence", &PIDController::integralInfluence);
}

PIDController& PIDController3D::controller(Axis axis) {
    // Anything other than X or Y selects the Z controller.
    return axis == Axis::X ? controllerXAxis : axis == Axis::Y ? controllerYAxis : controllerZAxis;
}

const PIDController& PIDController3D::controller(Axis axis) const {
    return axis == Axis::X ? controllerXAxis : axis == Axis::Y ? controllerYAxis : controllerZAxis;
}

void PIDController3D::SetIntegralInfluence(float influence) {
    controllerXAxis.SetIntegralInfluence(influence);
    controllerYAxis.SetIntegralInfluence(influence);
    controllerZAxis.SetIntegralInfluence(influence);
}

glm::vec3 PIDController3D::GetControlValues() const {
    return {controllerXAxis.GetControlValue(), controllerYAxis.GetControlValue(),
            controllerZAxis.GetControlValue()};
}

void PIDController3D::describe(engine::Schema<PIDController3D>& s) {
    s.field("controllerXAxis", &PIDController3D::controllerXAxis)
        .field("controllerYAxis", &PIDController3D::controllerYAxis)
        .field("controllerZAxis", &PIDController3D::controllerZAxis);
}

}  // namespace Halden::Skirmish
