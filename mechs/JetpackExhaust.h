#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
namespace render {
class ParticleSystem;
}
}  // namespace engine

namespace Halden::Skirmish {

class RigidbodyCharacterController;

/// Plays the jetpack nozzles' exhaust particles while the motor's jetpack thrusts.
class JetpackExhaust : public engine::Component {
public:
    engine::Ref<RigidbodyCharacterController> characterController;
    std::vector<engine::Ref<engine::render::ParticleSystem>> exhausts;

    /// Finds the motor above and the particle systems below when they are not set.
    void onCreate() override;
    void update() override;

    static void describe(engine::Schema<JetpackExhaust>& s);

private:
    bool playing_ = false;
};

}  // namespace Halden::Skirmish
