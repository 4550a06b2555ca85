#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

using OnCooldownValueChangedEventHandler = engine::Event<float>;

/// A weapon module's cooldown as a fraction that counts down from 1 to 0 at `cooldownRate` per
/// second (the weapon display shows it as a bar). Started by binding a weapon event to SetValue.
class CooldownTimer : public engine::Component {
public:
    float currentValue = 0.0f;
    float cooldownRate = 5.0f;
    bool isCooling = false;
    engine::Event<> onCooldownStarted;
    engine::Event<> onCooldownFinished;
    OnCooldownValueChangedEventHandler onCooldownValueChanged;
    bool cooldownEnabled = true;

    float CurrentValue() const { return currentValue; }
    void CurrentValue(float v) { currentValue = v; }
    bool IsCooling() const { return isCooling; }
    void IsCooling(bool v) { isCooling = v; }
    bool CooldownEnabled() const { return cooldownEnabled; }
    void CooldownEnabled(bool v) { cooldownEnabled = v; }

    /// value := v clamped to 0 … 1; above 0 the cooldown starts.
    void SetValue(float v);
    void StartCooling();
    void FinishCooling();

    void update() override;
    static void describe(engine::Schema<CooldownTimer>& s);
};
