#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
namespace render {
class Camera;
}
}  // namespace engine

namespace Halden::CameraSystem {

class CameraEntity;
class CameraViewTarget;

/// The object a camera entity follows (the player's mech). It owns the list of its anchors,
/// ordered by sorting index, and knows the components below it that need the camera.
class CameraTarget : public engine::Component {
public:
    engine::Ref<CameraEntity> cameraEntity;
    std::vector<engine::Ref<CameraViewTarget>> cameraViewTargets;
    /// Components below the target implementing ICameraEntityUser, inactive ones included.
    std::vector<engine::Ref<engine::Component>> cameraEntityUsers;
    /// What the camera looks at and casts from; its own node when unset.
    engine::Ref<engine::Node> lookTarget;
    engine::Event<CameraEntity*> onCameraEntityTargeting;
    engine::Event<engine::render::Camera*> onCameraTargeting;

    CameraEntity* GetCameraEntity() const;
    const std::vector<engine::Ref<CameraViewTarget>>& CameraViewTargets() const { return cameraViewTargets; }
    engine::Node* LookTarget() const;

    /// Collects the anchors in sorting order and the camera-entity users.
    void onCreate() override;
    /// Records the entity, raises both targeting events and hands the entity to every user.
    void SetCamera(CameraEntity* entity);

    /// Inserts `anchor` just after the last listed anchor with a smaller sorting index (at the
    /// front when there is none): equal indexes put the later-found anchor first.
    static void insertSorted(std::vector<engine::Ref<CameraViewTarget>>& list, CameraViewTarget* anchor);

    static void describe(engine::Schema<CameraTarget>& s);
};

}  // namespace Halden::CameraSystem
