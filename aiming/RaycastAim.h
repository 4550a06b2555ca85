#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Layers.h"

namespace engine {
class Node;
template <class T>
class Schema;
namespace render {
class Camera;
}
}  // namespace engine

namespace Halden::CameraSystem {
class CameraTarget;
}

namespace Halden::Skirmish {

class AimAssist;
class Weapons;

/// Finds the point under the player's crosshair each frame: a ray from the following camera (or
/// any origin node) that passes over the vehicle's own colliders. The weapons' aim assists are
/// pointed at that point; inside an assist's cone its barrel is pulled onto the target's lead
/// point instead. While it drives them the assists do not run their own update.
class RaycastAim : public engine::Component {
public:
    static constexpr float kAimRange = 1000.0f;

    engine::Ref<Weapons> weapons;
    bool ignoreTriggerColliders = false;
    engine::physics::LayerMask aimMask = 0;
    engine::Ref<engine::Node> aimRaycastOrigin;
    bool useCameraForRaycast = true;
    engine::Ref<CameraSystem::CameraTarget> cameraTarget;
    glm::vec3 aimPosition{0.0f};

    glm::vec3 AimPosition() const { return aimPosition; }

    /// Authoring defaults: the weapons and camera target on the same object, every layer.
    void reset() override;
    /// Listens for the camera that starts following the vehicle (and takes the one already
    /// following).
    void onCreate() override;
    virtual void OnCameraFollowing(engine::render::Camera* camera);
    virtual void Aim();
    void update() override;
    /// Hands the assists back to their own update.
    void onDisable() override;

    static void describe(engine::Schema<RaycastAim>& s);

private:
    /// The colliders the ray passes over: the vehicle this component belongs to.
    const engine::Node* ownVehicle() const;
    void steer(AimAssist& assist);
    void releaseAssists();

    /// Assists taken over, with the independent-update flag they had before.
    std::vector<std::pair<engine::Ref<AimAssist>, bool>> driven_;
};

}  // namespace Halden::Skirmish
