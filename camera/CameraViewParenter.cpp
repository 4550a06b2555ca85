/*
 * Moves scene nodes to other parents according to the current camera view. The initial view is
 * applied on creation, and after that the camera entity's anchor-change event drives ApplyView
 * with the new anchor's view. Each item decides by its own list of views whether it takes part.
 * Items that don't serve the view stay where an earlier view put them, so going back to an
 * arrangement needs an item for that view too.
 */
#include "camera/CameraViewParenter.h"

#include <algorithm>

#include "camera/CameraEntity.h"
#include "camera/CameraView.h"
#include "camera/CameraViewTarget.h"
#include "engine/content/Schema.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/render/scene/Camera.h"

namespace Halden::CameraSystem {

bool CameraViewParentingItem::Serves(const CameraView* view) const {
    // Compares addresses, so two view assets with the same ID still count as different views. An
    // empty list serves no view.
    return std::find(cameraViews.begin(), cameraViews.end(), view) != cameraViews.end();
}

void CameraViewParentingItem::describe(engine::Schema<CameraViewParentingItem>& s) {
    s.field("m_Transform", &CameraViewParentingItem::m_Transform)
        .field("cameraViews", &CameraViewParentingItem::cameraViews)
        .field("parentType", &CameraViewParentingItem::parentType)
        .field("parentTransform", &CameraViewParentingItem::parentTransform)
        .field("setLocalPosition", &CameraViewParentingItem::setLocalPosition)
        .field("localPosition", &CameraViewParentingItem::localPosition)
        .field("setLocalRotation", &CameraViewParentingItem::setLocalRotation)
        .field("localRotationEulerAngles", &CameraViewParentingItem::localRotationEulerAngles)
        .field("setLocalScale", &CameraViewParentingItem::setLocalScale)
        .field("localScale", &CameraViewParentingItem::localScale);
}

void CameraViewParenter::onCreate() {
    // Applied directly because the subscription below only reports later changes. An item parented
    // to the camera needs cameraEntity to have its main camera by now.
    if (initialCameraView) ApplyView(initialCameraView);
    if (cameraEntity)
        cameraEntity->onCameraViewTargetChanged.add(this, &CameraViewParenter::OnCameraViewTargetChanged);
}

void CameraViewParenter::onDestroy() {
    if (cameraEntity)
        cameraEntity->onCameraViewTargetChanged.remove(this, &CameraViewParenter::OnCameraViewTargetChanged);
}

void CameraViewParenter::OnCameraViewTargetChanged(CameraViewTarget* anchor) {
    // With no anchor the current arrangement is left alone.
    if (anchor) ApplyView(anchor->cameraView);
}

void CameraViewParenter::ApplyView(const CameraView* view) {
    for (const CameraViewParentingItem& item : cameraViewParentingItems) {
        engine::Node* moved = item.m_Transform.get();
        // There is no early exit after a match: several items can serve one view, and if two move
        // the same node, the later one in the list decides its parent.
        if (!moved || !item.Serves(view)) continue;
        switch (item.parentType) {
            case CameraViewParentType::Transform:
                moved->setParent(item.parentTransform.get(), true);
                break;
            case CameraViewParentType::Camera:
                // Without a main camera the node keeps its present parent, and the local values
                // below are then applied relative to that one.
                if (cameraEntity && cameraEntity->MainCamera())
                    moved->setParent(cameraEntity->MainCamera()->node(), true);
                break;
            case CameraViewParentType::None:
                moved->setParent(nullptr, true);
                break;
        }
        // The local values come after the parent change because they are meant relative to the new
        // parent. Each has its own switch, so an item can fix position and rotation yet leave the
        // scale as it is.
        if (item.setLocalPosition) moved->setLocalPosition(item.localPosition);
        if (item.setLocalRotation)
            moved->setLocalRotation(engine::quatFromEuler(item.localRotationEulerAngles));
        if (item.setLocalScale) moved->setLocalScale(item.localScale);
    }
}

void CameraViewParenter::describe(engine::Schema<CameraViewParenter>& s) {
    s.field("cameraEntity", &CameraViewParenter::cameraEntity)
        .field("initialCameraView", &CameraViewParenter::initialCameraView)
        .field("cameraViewParentingItems", &CameraViewParenter::cameraViewParentingItems);
}

}  // namespace Halden::CameraSystem
