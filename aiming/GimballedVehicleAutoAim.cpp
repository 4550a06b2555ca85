/*
 * Turns a mech's torso gimbal onto the selected radar target at the end of the driver's late
 * update. onCreate subscribes Aim to the driver's onLateUpdateComplete and listens to the camera
 * views below the driver, whose selection refreshes offset. Aim tests the switch, the target, the
 * player's recent input and the cone, then tracks the target twice and has the driver store the
 * result. The gimballed vehicle controller comes before the mech controller wherever a driver is
 * chosen, so node, gimbal, input and event belong to the same one.
 */
#include "aiming/GimballedVehicleAutoAim.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraEntity.h"
#include "camera/CameraViewTarget.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "mechs/GimbalController.h"
#include "mechs/GimballedVehicleController.h"
#include "mechs/MechController.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish::Mechs {

void GimballedVehicleAutoAim::reset() {
    gimballedVehicleController =
        engine::Ref<GimballedVehicleController>(node()->getComponent<GimballedVehicleController>());
    mechController = engine::Ref<MechController>(node()->getComponent<MechController>());
    targetSelector =
        engine::Ref<Radar::TargetSelector>(node()->getComponentInChildren<Radar::TargetSelector>(true));
}

// With no driver the component's own node still gives onCreate a place to search for views;
// gimbal() is then null and Aim does nothing.
engine::Node* GimballedVehicleAutoAim::driverNode() const {
    if (gimballedVehicleController) return gimballedVehicleController->node();
    if (mechController) return mechController->node();
    return node();
}

GimbalController* GimballedVehicleAutoAim::gimbal() const {
    if (gimballedVehicleController) return gimballedVehicleController->GimbalControllerRef();
    if (mechController) return mechController->lookController.get();
    return nullptr;
}

void GimballedVehicleAutoAim::onCreate() {
    std::vector<CameraSystem::CameraViewTarget*> views;
    driverNode()->getComponentsInChildren(views, true);
    for (CameraSystem::CameraViewTarget* view : views) {
        engine::Ref<CameraSystem::CameraViewTarget> ref(view);
        views_.push_back(ref);
        // The connection is scoped, so clearing viewListeners_ in onDestroy ends it. The lambda
        // keeps a Ref, not the raw pointer, and tests it before use.
        viewListeners_.emplace_back(view->onSelected.connect(
            [this, ref] {
                if (ref) OnCameraTargetChanged(ref.get());
            },
            id()));
    }
    if (gimballedVehicleController) {
        gimballedVehicleController->onLateUpdateComplete.add(this, &GimballedVehicleAutoAim::Aim);
    } else if (mechController) {
        mechController->onLateUpdateComplete.add(this, &GimballedVehicleAutoAim::Aim);
    }
}

void GimballedVehicleAutoAim::onDestroy() {
    viewListeners_.clear();
    if (gimballedVehicleController)
        gimballedVehicleController->onLateUpdateComplete.remove(this, &GimballedVehicleAutoAim::Aim);
    if (mechController) mechController->onLateUpdateComplete.remove(this, &GimballedVehicleAutoAim::Aim);
}

void GimballedVehicleAutoAim::EnableAutoAim() {
    autoAimEnabled = true;
}

void GimballedVehicleAutoAim::DisableAutoAim() {
    autoAimEnabled = false;
}

// Measured once per selection in the pivot's local axes, so the stored offset stays valid as the
// torso turns. Without a view or a pivot the previous offset is kept.
void GimballedVehicleAutoAim::OnCameraTargetChanged(CameraSystem::CameraViewTarget* view) {
    const GimbalController* g = gimbal();
    const engine::Node* pivot = g ? g->VerticalPivot() : nullptr;
    if (view && pivot) offset = pivot->inverseTransformPoint(view->node()->position());
}

void GimballedVehicleAutoAim::SetCameraEntity(CameraSystem::CameraEntity* entity) {
    CameraSystem::CameraViewTarget* current = entity ? entity->CurrentViewTarget() : nullptr;
    // Only views collected by onCreate count; a camera showing some other object's view must not
    // change offset.
    const bool mine =
        std::any_of(views_.begin(), views_.end(), [&](const auto& view) { return view.get() == current; });
    if (current && mine) OnCameraTargetChanged(current);
}

bool GimballedVehicleAutoAim::playerAiming() const {
    if (gimballedVehicleController) return gimballedVehicleController->HasRotationInput();
    if (mechController) return mechController->HasLookInput();
    return false;
}

bool GimballedVehicleAutoAim::insideCone(const GimbalController& g, glm::vec3 aimPoint) const {
    const engine::Node* pivot = g.VerticalPivot();
    if (!pivot) return false;
    const glm::vec3 to = aimPoint - pivot->position();
    const float length = glm::length(to);
    // A point on the pivot itself has no direction, and normalising it would divide by zero.
    if (length < 1e-4f) return true;
    const float cosine = glm::dot(pivot->forward(), to / length);
    // Compares cosines: at 30 degrees the limit is about 0.866, so a point 10 ahead and 5 aside
    // (0.894) passes and one 10 ahead and 6 aside (0.857) fails. The clamp keeps the angle where
    // cosine only falls.
    return cosine >= std::cos(glm::radians(std::clamp(autoAimAngle, 0.0f, 180.0f)));
}

void GimballedVehicleAutoAim::storeHeading() {
    if (gimballedVehicleController) {
        gimballedVehicleController->UpdateIndependentGimbalRotation();
    } else if (mechController) {
        mechController->UpdateLook();
    }
}

void GimballedVehicleAutoAim::Aim() {
    const double now = engine::Time::time();
    // Recorded before the early return, so the hold time also counts input given while auto-aim is
    // off or nothing is selected.
    if (playerAiming()) lastPlayerAimTime_ = now;
    Radar::Trackable* target = autoAimEnabled && targetSelector ? targetSelector->SelectedTarget() : nullptr;
    GimbalController* g = gimbal();
    if (!target || !g || now - lastPlayerAimTime_ < playerAimHoldTime) return;
    const glm::vec3 aimPoint = target->aimPoint();
    if (!insideCone(*g, aimPoint)) return;
    float angle = 0.0f;
    // This first pass brings the pivot's rotation close to its final value, which viewOffset below
    // is computed from.
    g->TrackPosition(aimPoint + tempOffset, angle, true);
    // With the pivot roughly on the target, aim it so that the camera view's line of sight
    // (parallel to the pivot, but offset from it) passes through the target.
    const engine::Node* pivot = g->VerticalPivot();
    // For a view 2 units above a level pivot, the second pass aims the pivot 2 units below the
    // target.
    const glm::vec3 viewOffset = pivot ? pivot->rotation() * offset : glm::vec3(0.0f);
    g->TrackPosition(aimPoint - viewOffset + tempOffset, angle, true);
    storeHeading();
}

void GimballedVehicleAutoAim::describe(engine::Schema<GimballedVehicleAutoAim>& s) {
    using C = GimballedVehicleAutoAim;
    s.field("gimballedVehicleController", &C::gimballedVehicleController)
        .field("mechController", &C::mechController)
        .field("targetSelector", &C::targetSelector)
        .field("autoAimEnabled", &C::autoAimEnabled)
        .field("offset", &C::offset)
        .field("tempOffset", &C::tempOffset)
        .field("autoAimAngle", &C::autoAimAngle)
        .field("playerAimHoldTime", &C::playerAimHoldTime)
        .operation("EnableAutoAim", &C::EnableAutoAim)
        .operation("DisableAutoAim", &C::DisableAutoAim)
        .operation("Aim", &C::Aim);
}

}  // namespace Halden::Skirmish::Mechs
