#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::CameraSystem {

class CameraEntity;
class CameraView;
class CameraViewTarget;

enum class CameraViewParentType { Transform = 0, Camera = 1, None = 2 };

/// One object that moves to another parent in some views (a cockpit model to the camera in the
/// aiming view, back to the mech otherwise).
struct CameraViewParentingItem {
    engine::Ref<engine::Node> m_Transform;
    std::vector<CameraView*> cameraViews;
    CameraViewParentType parentType = CameraViewParentType::Transform;
    engine::Ref<engine::Node> parentTransform;
    bool setLocalPosition = true;
    glm::vec3 localPosition{0.0f};
    bool setLocalRotation = true;
    glm::vec3 localRotationEulerAngles{0.0f};
    bool setLocalScale = false;
    glm::vec3 localScale{1.0f};

    bool Serves(const CameraView* view) const;
    static void describe(engine::Schema<CameraViewParentingItem>& s);
};

/// Re-parents its items whenever the camera entity's view changes.
class CameraViewParenter : public engine::Component {
public:
    engine::Ref<CameraEntity> cameraEntity;
    CameraView* initialCameraView = nullptr;
    std::vector<CameraViewParentingItem> cameraViewParentingItems;

    void onCreate() override;
    void onDestroy() override;
    void OnCameraViewTargetChanged(CameraViewTarget* anchor);
    /// Applies every item that serves `view`.
    void ApplyView(const CameraView* view);

    static void describe(engine::Schema<CameraViewParenter>& s);
};

}  // namespace Halden::CameraSystem
