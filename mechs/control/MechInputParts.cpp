/*
 * Locates the parts that mech inputs drive and resets a motor when its input stops; it keeps no
 * state of its own.
 */
#include "mechs/control/MechInputParts.h"

#include "combat/Vehicle.h"
#include "engine/core/Node.h"
#include "mechs/GimbalController.h"
#include "mechs/MechController.h"

namespace Halden::Skirmish {

MechController* FindMechController(const Vehicle& vehicle) {
    return vehicle.node()->getComponentInChildren<MechController>(true);
}

const engine::Node& TorsoReference(const MechController& mech) {
    const GimbalController* gimbal = mech.lookController.get();
    if (gimbal && gimbal->horizontalPivot) return *gimbal->horizontalPivot;
    return *mech.node();
}

void ReleaseMech(RigidbodyCharacterController& motor) {
    motor.SetMovementInputs(glm::vec3(0.0f));
    motor.SetRotationInputs(glm::vec3(0.0f));
    // Look amounts are taken by a MechController; for another kind of motor the cast gives null
    // and this step is skipped.
    if (auto* mech = dynamic_cast<MechController*>(&motor)) mech->LookRotationAmounts(glm::vec3(0.0f));
}

}  // namespace Halden::Skirmish
