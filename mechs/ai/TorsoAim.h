#pragma once

#include "engine/core/Ref.h"

namespace engine {
class Node;
}

namespace Halden::Skirmish {

class GimballedVehicleController;
class GimbalController;
class MechController;

/// The torso the AI turns: a gimballed vehicle driver, or a mech controller's look gimbal.
/// Both take a horizontal and a vertical rate; positive vertical tilts down.
class TorsoAim {
public:
    /// Finds the driver on `root` or below; false when there is none with both pivots.
    bool bind(engine::Node& root);
    void clear();
    explicit operator bool() const;

    engine::Node* horizontalPivot() const;
    engine::Node* verticalPivot() const;
    void SetRotationInputs(float horizontal, float vertical);

private:
    GimbalController* gimbal() const;

    engine::Ref<GimballedVehicleController> gimballed_;
    engine::Ref<MechController> mech_;
};

}  // namespace Halden::Skirmish
