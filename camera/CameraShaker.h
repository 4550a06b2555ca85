#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::CameraSystem {

/// Turns the camera a little off its rest orientation for exactly one drawn frame per call
/// (bound to the rumble manager's onRumble).
class CameraShaker : public engine::Component {
public:
    /// The camera tilted; its rest orientation is the identity relative to its parent.
    engine::Ref<engine::Node> cameraTransform;
    float maxShakeVectorLength = 0.05f;

    void SingleFrameShake(float shakeStrength);
    /// Rests the camera in every frame that brought no shake, so a shake lasts until the frame it
    /// was applied in has been drawn.
    void afterUpdate() override;

    static void describe(engine::Schema<CameraShaker>& s);

private:
    std::uint64_t shakeFrame_ = ~std::uint64_t{0};
};

}  // namespace Halden::CameraSystem
