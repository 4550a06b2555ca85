#pragma once
// A police car: the driver (PoliceDriver) at the wheel of the node's VehicleBody, chasing the node
// tagged `targetTag` (the player's robot) over the level's streets (`roads`, a road file under the
// content folder), with its siren: two light nodes flashing their colours in turn, and a looping
// siren sound. Without a road file that loads it still chases, straight at the target.
//
// It finds the target again every `retargetInterval` seconds, so a robot that respawns is chased
// too. Lights follow game time, so the same game flashes the same.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "traffic/RoadGraph.h"
#include "traffic/police/PoliceDriver.h"

namespace engine {
template <class T>
class Schema;
class Node;
class VehicleBody;
namespace audio {
class AudioSource;
}
namespace render {
class MeshRenderer;
}
}  // namespace engine

namespace traffic::police {

class PoliceCar : public engine::Component {
public:
    PoliceCar();
    ~PoliceCar() override;

    std::string roads = "roads/city.json";
    std::string targetTag = "Player";
    float retargetInterval = 1.0f;
    /// The two lamps of the light bar (MeshRenderers whose emission flashes), and their colours.
    std::vector<engine::Ref<engine::render::MeshRenderer>> sirenLights;
    std::vector<glm::vec4> sirenColors{{1.0f, 0.1f, 0.1f, 1.0f}, {0.1f, 0.3f, 1.0f, 1.0f}};
    float sirenPeriod = 0.6f;  ///< seconds for both lamps' turn
    engine::Ref<engine::audio::AudioSource> siren;
    PoliceDriverSettings driving;

    /// Null until the vehicle is in the physics world.
    const PoliceDriver* driver() const { return driver_.get(); }
    engine::Node* target() const { return target_.get(); }

    /// Runs before the vehicle casts its wheels, so its controls count this very step.
    int executionOrder() const override { return -10; }
    void onStart() override;
    void physicsStep() override;
    void update() override;

    static void describe(engine::Schema<PoliceCar>& s);

private:
    void findTarget();

    std::unique_ptr<RoadGraph> graph_;
    std::unique_ptr<PoliceDriver> driver_;
    const void* drivenVehicle_ = nullptr;
    engine::Ref<engine::Node> target_;
    float sinceRetarget_ = 1.0e9f;
};

/// Registers PoliceCar and its settings with the type registry (once).
void registerPoliceTypes();

}  // namespace traffic::police
