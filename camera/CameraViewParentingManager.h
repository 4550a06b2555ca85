#pragma once

#include <vector>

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

/// One child placed under one parent, at the parent's origin.
struct ViewSetting {
    engine::Ref<engine::Node> child;
    engine::Ref<engine::Node> parent;
    bool resetScale = false;

    static void describe(engine::Schema<ViewSetting>& s);
};

/// Everything a view re-parents.
struct ViewSettings {
    CameraView* cameraView = nullptr;
    std::vector<ViewSetting> viewSettings;

    static void describe(engine::Schema<ViewSettings>& s);
};

/// Re-parents the children listed for each view when the camera entity's view changes.
class CameraViewParentingManager : public engine::Component {
public:
    engine::Ref<CameraEntity> cameraEntity;
    CameraView* startingView = nullptr;
    std::vector<ViewSettings> viewSettings;

    void onCreate() override;
    void onDestroy() override;
    void OnCameraViewTargetChanged(CameraViewTarget* anchor);
    void ApplyView(const CameraView* view);

    static void describe(engine::Schema<CameraViewParentingManager>& s);
};

}  // namespace Halden::CameraSystem
