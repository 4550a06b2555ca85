#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "mechs/TransformFollower.h"

namespace engine {
template <class T>
class Schema;
}

namespace Halden::Skirmish {

class GimbalController;

/// Drives the gimbal of any gimballed vehicle without a motor: rotation inputs turn it each
/// physics step, and the horizontal pivot can keep its world heading independently of the body.
class GimballedVehicleController : public engine::Component {
public:
    engine::Ref<GimbalController> gimbalController;
    bool independentRotationEnabled = true;
    // A world rotation, unlike the local ones the gimbal works with. It is the state that restore
    // and save share.
    glm::quat independentHorizontalGimbalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float horizontalRotationInput = 0.0f;
    float verticalRotationInput = 0.0f;
    bool rotationInputEnabled = true;
    // Degrees per second at an input of 1.
    float rotationSpeed = 60.0f;
    std::vector<TransformFollower> followers;
    engine::Event<> onLateUpdateComplete;
    engine::Event<> onGimbalControllerUpdated;

    GimbalController* GimbalControllerRef() const { return gimbalController.get(); }
    bool IndependentRotationEnabled() const { return independentRotationEnabled; }
    // Switches the mode without reading the pivot. To keep the present heading when enabling, call
    // UpdateIndependentGimbalRotation first, since the next restore applies whatever was saved
    // last.
    void SetIndependentRotationEnabled(bool enabled) { independentRotationEnabled = enabled; }
    float RotationSpeed() const { return rotationSpeed; }
    void SetRotationSpeed(float speed) { rotationSpeed = speed; }

    virtual void SetRotationInputs(float horizontalInput, float verticalInput);
    /// Whether a rotation input is set.
    bool HasRotationInput() const { return horizontalRotationInput != 0.0f || verticalRotationInput != 0.0f; }
    void SetRotationInputEnabled(bool enabled) { rotationInputEnabled = enabled; }
    void afterUpdate() override;
    virtual void UpdateTransformFollowers();
    /// Horizontal pivot world rotation = the stored one; the first call takes it from the pivot
    /// as placed, so a vehicle faces its spawn heading.
    virtual void ImplementIndependentGimbalRotation();
    virtual void UpdateIndependentGimbalRotation();
    virtual void TrackPosition(glm::vec3 targetPosition);
    void physicsStep() override;
    void afterPhysicsStep() override;

    static void describe(engine::Schema<GimballedVehicleController>& s);

private:
    bool headingHeld_ = false;
};

}  // namespace Halden::Skirmish
