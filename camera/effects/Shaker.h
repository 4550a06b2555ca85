#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Effects {

/// Tilts a transform by a small random angle for each frame in which a level arrives (bound to
/// the rumble manager's onRumble). In local mode it returns to rest in the first frame without one.
class Shaker : public engine::Component {
public:
    engine::Ref<engine::Node> shakenTransform;
    bool localSpace = true;
    bool shakeXAxis = true;
    bool shakeYAxis = true;
    bool shakeZAxis = true;
    /// Length of the offset at level 1.
    float maxShakeVectorLength = 0.01f;
    bool shaken = false;

    void Shake(float level);
    /// End-of-frame step: local mode rests the transform when no shake came this frame.
    void afterUpdate() override;

    static void describe(engine::Schema<Shaker>& s);

private:
    engine::Node* target() const;
};

}  // namespace Halden::Effects
