/*
 * Switches a HUD element on and off and hangs it under another node or the HUD camera. Activate
 * and Deactivate write the node's active state and `activated` together, and update reads that
 * flag before redrawing. An override of either must keep the two in step, since the manager's
 * redraw pass tests the flag as well.
 */
#include "hud/HUDComponent.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/render/scene/Camera.h"

namespace Halden::Skirmish {

void HUDComponent::Activate() {
    node()->setActive(true);
    activated = true;
}

void HUDComponent::Deactivate() {
    node()->setActive(false);
    activated = false;
}

void HUDComponent::ParentToTransform(engine::Node* parent) {
    if (!parent) return;
    node()->setParent(parent, false);
    node()->setLocalPosition(glm::vec3(0.0f));
    node()->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void HUDComponent::ParentToCamera() {
    if (!hudCamera) return;
    ParentToTransform(hudCamera->node());
    // Has to follow ParentToTransform, which resets the local position to zero and would wipe the
    // offset.
    node()->setLocalPosition(parentToCameraOffset);
}

void HUDComponent::ClearParent() {
    node()->setParent(nullptr, true);
}

void HUDComponent::onCreate() {
    if (activateOnAwake) Activate();
}

void HUDComponent::update() {
    // Both flags are needed, so a deactivated element skips its own redraw.
    if (updateIndividuallyEveryFrame && activated) OnUpdateHUD();
}

void HUDComponent::describe(engine::Schema<HUDComponent>& s) {
    s.field("hudCamera", &HUDComponent::hudCamera)
        .field("activateOnAwake", &HUDComponent::activateOnAwake)
        .field("updateIndividuallyEveryFrame", &HUDComponent::updateIndividuallyEveryFrame)
        .field("parentToCameraOffset", &HUDComponent::parentToCameraOffset)
        .field("activated", &HUDComponent::activated)
        .operation("Activate", &HUDComponent::Activate)
        .operation("Deactivate", &HUDComponent::Deactivate)
        .operation("ParentToCamera", &HUDComponent::ParentToCamera)
        .operation("ClearParent", &HUDComponent::ClearParent);
}

}  // namespace Halden::Skirmish
