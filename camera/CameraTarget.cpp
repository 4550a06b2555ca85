/*
 * Links a followed object to the camera entity that follows it. On creation it searches its
 * subtree once, building the anchor list in sorting order and the list of components that want the
 * entity. SetCamera later walks that second list, so a component added below the node after
 * creation is not told.
 */
#include "camera/CameraTarget.h"

#include "camera/CameraEntity.h"
#include "camera/CameraViewTarget.h"
#include "camera/ICameraEntityUser.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/render/scene/Camera.h"

namespace Halden::CameraSystem {

CameraEntity* CameraTarget::GetCameraEntity() const {
    return cameraEntity.get();
}

engine::Node* CameraTarget::LookTarget() const {
    return lookTarget ? lookTarget.get() : node();
}

void CameraTarget::insertSorted(std::vector<engine::Ref<CameraViewTarget>>& list, CameraViewTarget* anchor) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The scan runs to the end instead of stopping early. Anchors found with indexes 2, 1, 2
        // give [2], then [1, 2], and the last goes in at position 1, ahead of the earlier 2.
        if (list[i] && list[i]->sortingIndex < anchor->sortingIndex) at = i + 1;
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), engine::Ref<CameraViewTarget>(anchor));
}

void CameraTarget::onCreate() {
    std::vector<CameraViewTarget*> anchors;
    node()->getComponentsInChildren(anchors, true);
    cameraViewTargets.clear();
    for (CameraViewTarget* a : anchors)
        insertSorted(cameraViewTargets, a);

    std::vector<ICameraEntityUser*> users;
    node()->getComponentsInChildren(users, true);
    cameraEntityUsers.clear();
    for (ICameraEntityUser* u : users) {
        cameraEntityUsers.emplace_back(dynamic_cast<engine::Component*>(u));
    }
}

void CameraTarget::SetCamera(CameraEntity* entity) {
    // Stored before the events fire, so a listener that calls GetCameraEntity already gets the new
    // entity. A null entity is passed on to listeners and users alike.
    cameraEntity = engine::Ref<CameraEntity>(entity);
    onCameraEntityTargeting.invoke(entity);
    onCameraTargeting.invoke(entity ? entity->MainCamera() : nullptr);
    for (const auto& user : cameraEntityUsers) {
        if (auto* u = dynamic_cast<ICameraEntityUser*>(user.get())) u->SetCameraEntity(entity);
    }
}

void CameraTarget::describe(engine::Schema<CameraTarget>& s) {
    s.field("cameraEntity", &CameraTarget::cameraEntity)
        .field("cameraViewTargets", &CameraTarget::cameraViewTargets)
        .field("lookTarget", &CameraTarget::lookTarget)
        .event("onCameraEntityTargeting", &CameraTarget::onCameraEntityTargeting)
        .event("onCameraTargeting", &CameraTarget::onCameraTargeting);
}

}  // namespace Halden::CameraSystem
