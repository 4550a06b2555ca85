#pragma once

#include <glm/glm.hpp>

#include "combat/missiles/PIDController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Halden::Skirmish {

class VehicleEngines3D;

/// Steers a missile onto a target position through a three-axis PID controller, at full
/// forward thrust; with guidance off it flies straight.
class GuidanceController : public engine::Component {
public:
    glm::vec3 targetPosition{0.0f};
    engine::Ref<VehicleEngines3D> engines;
    glm::vec3 maxRotationAngles{360.0f, 360.0f, 360.0f};
    PIDController3D steeringPIDController;
    bool guidanceEnabled = false;

    /// engines := the flight engine on the same object.
    void reset() override;
    /// Remembers its placed settings.
    void onCreate() override;
    /// A new flight steers from scratch: the placed target position and guidance switch, and
    /// controllers with nothing accumulated.
    void onEnable() override;
    virtual void SetTargetPosition(const glm::vec3& newTargetPosition);
    void SetGuidanceEnabled(bool enabled) { guidanceEnabled = enabled; }
    void update() override;

    static void describe(engine::Schema<GuidanceController>& s);

private:
    glm::vec3 placedTargetPosition_{0.0f};
    PIDController3D placedController_;
    bool placedGuidanceEnabled_ = false;
};

}  // namespace Halden::Skirmish
