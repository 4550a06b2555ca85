#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine
namespace Halden::Skirmish {
class UIFillBarController;
}

class IJetpackMotor;

/// The player's jetpack fuel: burnt while the motor thrusts, recharged otherwise, shown on a
/// gauge, and the motor may thrust only while fuel is left.
class JetpackFuel : public engine::Component {
public:
    float maxFuel = 100.0f;
    float rechargeRate = 20.0f;
    float usageRate = 20.0f;
    float currentFuel = 0.0f;
    /// The mech's character motor (a component implementing IJetpackMotor).
    engine::Ref<engine::Component> characterController;
    engine::Ref<Halden::Skirmish::UIFillBarController> fuelGauge;
    float jetpackRumbleLevel = 0.2f;

    /// Full tank.
    void onCreate() override;
    void update() override;
    IJetpackMotor* Motor() const;
    static void describe(engine::Schema<JetpackFuel>& s);
};
