/*
 * Runs a group of HUD components as one unit. onCreate gathers the components and the camera users
 * below its node, onStart sets the initial state, and afterUpdate redraws while the HUD is on. A
 * new camera entity passes its main camera on to the gathered users, and a null entity clears
 * theirs. Objects added below the node after onCreate are not picked up by themselves.
 */
#include "hud/HUDManager.h"

#include "camera/CameraEntity.h"
#include "combat/Vehicle.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/render/scene/Camera.h"
#include "hud/HUDComponent.h"
#include "hud/IHUDCameraUser.h"

namespace Halden::Skirmish::Radar {

void HUDManager::ActivateHUD() {
    for (auto& c : hudComponents) {
        if (c) c->Activate();
    }
    activated = true;
}

void HUDManager::DeactivateHUD() {
    for (auto& c : hudComponents) {
        if (c) c->Deactivate();
    }
    activated = false;
}

void HUDManager::SetHUDCamera(engine::render::Camera* camera) {
    for (auto& u : m_HUDCameraUsers) {
        // The list holds plain components, so the interface is recovered by a cast, which also
        // yields null for an empty entry.
        if (auto* user = dynamic_cast<IHUDCameraUser*>(u.get())) user->HUDCamera(camera);
    }
}

void HUDManager::SetCameraEntity(CameraSystem::CameraEntity* entity) {
    SetHUDCamera(entity ? entity->MainCamera() : nullptr);
}

void HUDManager::onCreate() {
    std::vector<HUDComponent*> found;
    node()->getComponentsInChildren(found);
    hudComponents.assign(found.begin(), found.end());
    std::vector<engine::Component*> all;
    node()->getComponentsInChildren(all);
    m_HUDCameraUsers.clear();
    for (auto* c : all) {
        if (dynamic_cast<IHUDCameraUser*>(c)) m_HUDCameraUsers.emplace_back(c);
    }
    if (auto* vehicle = node()->getComponentInParent<Vehicle>())
        vehicle->onDestroyed.add(this, &HUDManager::DeactivateHUD);
}

void HUDManager::onStart() {
    // A HUD switched on before its start keeps that state, even if `activateOnStart` is off.
    if (activated) return;
    if (activateOnStart) {
        ActivateHUD();
    } else {
        // Called although the HUD is already off, because components may have activated themselves
        // on creation.
        DeactivateHUD();
    }
}

void HUDManager::afterUpdate() {
    if (!activated) return;
    for (auto& c : hudComponents) {
        if (HUDComponent* hc = c.get(); hc && hc->activated) hc->OnUpdateHUD();
    }
}

void HUDManager::describe(engine::Schema<HUDManager>& s) {
    s.field("hudComponents", &HUDManager::hudComponents)
        .field("activated", &HUDManager::activated)
        .field("activateOnStart", &HUDManager::activateOnStart)
        .operation("ActivateHUD", &HUDManager::ActivateHUD)
        .operation("DeactivateHUD", &HUDManager::DeactivateHUD);
}

}  // namespace Halden::Skirmish::Radar
