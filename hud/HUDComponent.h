#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/scene/Camera.h"
#include "hud/IHUDCameraUser.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine
namespace engine::render {
class Camera;
}

namespace Halden::Skirmish {

/// Base of every HUD element: it is switched on and off by its HUD manager, which also asks it
/// to redraw after every frame (`OnUpdateHUD`) while both are activated.
class HUDComponent : public engine::Component, public Radar::IHUDCameraUser {
public:
    engine::Ref<engine::render::Camera> hudCamera;
    bool activateOnAwake = false;
    /// Also redraw in its own frame step, independently of the manager.
    bool updateIndividuallyEveryFrame = false;
    /// Local position under the camera after ParentToCamera.
    glm::vec3 parentToCameraOffset{0.0f};
    bool activated = false;

    engine::render::Camera* HUDCameraValue() const { return hudCamera.get(); }
    void HUDCamera(engine::render::Camera* camera) override { hudCamera = camera; }
    /// Shows its object and marks it activated.
    virtual void Activate();
    /// Hides its object and marks it deactivated.
    virtual void Deactivate();
    /// Becomes a child of `parent` at its origin with no local rotation.
    virtual void ParentToTransform(engine::Node* parent);
    /// ParentToTransform(the HUD camera's node), then moves to `parentToCameraOffset`.
    virtual void ParentToCamera();
    /// Moves its node to the scene root, keeping its world pose.
    virtual void ClearParent();
    /// Redraws from the current radar state. Base: nothing.
    virtual void OnUpdateHUD() {}

    /// Activates itself when `activateOnAwake`.
    void onCreate() override;
    void update() override;

    static void describe(engine::Schema<HUDComponent>& s);
};

}  // namespace Halden::Skirmish
