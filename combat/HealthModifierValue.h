#pragma once

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class HealthType;

/// A damage or healing value for one kind of health.
struct HealthModifierValue {
    Skirmish::HealthType* healthType = nullptr;
    float value = 0.0f;

    HealthModifierValue() = default;
    HealthModifierValue(Skirmish::HealthType* type, float v) : healthType(type), value(v) {}

    Skirmish::HealthType* HealthType() const { return healthType; }
    float Value() const { return value; }

    static void describe(engine::Schema<HealthModifierValue>& s);
};

}  // namespace Halden::Skirmish
