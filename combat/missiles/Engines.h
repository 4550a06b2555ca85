#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

/// Input holder of a flight engine: steering (pitch, yaw, roll) and thrust and boost per local
/// axis, each clamped to its limits. Inputs are refused while the controls are disabled.
class Engines : public engine::Component {
public:
    bool enginesActivated = false;
    bool controlsDisabled = false;
    bool activateEnginesAtStart = true;
    glm::vec3 steeringInputs{0.0f};
    glm::vec3 movementInputs{0.0f};
    glm::vec3 boostInputs{0.0f};
    glm::vec3 minMovementInputs{-1.0f, -1.0f, -0.1f};
    glm::vec3 maxMovementInputs{1.0f, 1.0f, 1.0f};

    bool EnginesActivated() const { return enginesActivated; }
    bool ControlsDisabled() const { return controlsDisabled; }
    void ControlsDisabled(bool disabled) { controlsDisabled = disabled; }
    const glm::vec3& SteeringInputs() const { return steeringInputs; }
    const glm::vec3& MovementInputs() const { return movementInputs; }
    const glm::vec3& BoostInputs() const { return boostInputs; }
    const glm::vec3& MinMovementInputs() const { return minMovementInputs; }
    const glm::vec3& MaxMovementInputs() const { return maxMovementInputs; }

    /// Remembers the inputs it was placed with.
    void onCreate() override;
    void onStart() override;
    /// A new life (a pooled missile taken again) starts with the inputs it was placed with and,
    /// after its first, with its engines on as at its start.
    void onEnable() override;
    /// Switching off also zeroes steering and thrust (boost stays).
    virtual void SetEngineActivation(bool setActivated);
    virtual void SetMovementInputs(const glm::vec3& inputs);
    virtual void IncrementMovementInputs(const glm::vec3& delta);
    virtual void SetSteeringInputs(const glm::vec3& inputs);
    virtual void IncrementSteeringInputs(const glm::vec3& delta);
    virtual void SetBoostInputs(const glm::vec3& inputs);
    /// Clears every input, even while the controls are disabled.
    virtual void ClearAllInputs();
    virtual glm::vec3 GetDefaultMaxSpeedByAxis(bool withBoost) const;
    virtual glm::vec3 GetCurrentMaxSpeedByAxis(bool withBoost) const;
    void SetMovementInputLimits(const glm::vec3& min, const glm::vec3& max);

    static void describe(engine::Schema<Engines>& s);

private:
    glm::vec3 placedSteeringInputs_{0.0f};
    glm::vec3 placedMovementInputs_{0.0f};
    glm::vec3 placedBoostInputs_{0.0f};
};

}  // namespace Halden::Skirmish
