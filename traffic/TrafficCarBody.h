#pragma once
// The scene side of one ambient car: the node the traffic manager shows, moves and hides. It
// turns the wheels, notices being destroyed (its Damageable) or bumped by a mech, and sets off the
// wreck's pooled explosion and the horn. The manager owns the car's place on the road; this only
// reports what happened to the body and shows it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
class Rigidbody;
template <class T>
class Schema;
namespace audio {
class AudioSource;
}
namespace render {
class ModelRenderer;
}
}  // namespace engine

namespace Halden::Skirmish {
class Damageable;
class ObjectInstantiator;
}  // namespace Halden::Skirmish

namespace traffic {

class TrafficCarBody : public engine::Component {
public:
    engine::Ref<engine::Node> wheelFrontLeft;
    engine::Ref<engine::Node> wheelFrontRight;
    engine::Ref<engine::Node> wheelRearLeft;
    engine::Ref<engine::Node> wheelRearRight;
    float wheelRadius = 0.34f;
    float wheelBase = 2.7f;  ///< metres between the axles, for the front wheels' steering angle
    engine::Ref<Halden::Skirmish::Damageable> damageable;
    /// Fired once when the car is destroyed (the pooled explosion, smoke).
    engine::Ref<Halden::Skirmish::ObjectInstantiator> wreck;
    engine::Ref<engine::audio::AudioSource> horn;
    /// The painted body: darkened to a burnt shell once destroyed.
    engine::Ref<engine::render::ModelRenderer> body;
    glm::vec4 burntColour{0.09f, 0.085f, 0.08f, 1.0f};

    void onCreate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    /// Ready for a new car on the road: alive, painted `colour`, wheels straight.
    void prepare(const glm::vec4& colour);
    /// Places the body for this step (by its kinematic body when it has one) and turns the
    /// wheels: `rolled` metres driven this step, `curvature` of the path (1/m, + to the right).
    void drive(const glm::vec3& position, const glm::vec3& heading, float rolled, float curvature);
    /// The wreck: explosion once, a burnt shell.
    void burn();
    void honk();

    bool destroyed() const { return destroyed_; }
    /// Whether a mech ran into the car since the last call.
    bool takeBump() {
        const bool b = bumped_;
        bumped_ = false;
        return b;
    }

    static void describe(engine::Schema<TrafficCarBody>& s);

private:
    void onDestroyed() { destroyed_ = true; }
    void turnWheel(engine::Node* wheel, float steer) const;

    engine::Rigidbody* rigidbody_ = nullptr;
    float wheelAngle_ = 0.0f;  ///< radians rolled
    bool destroyed_ = false;
    bool burnt_ = false;
    bool bumped_ = false;
};

}  // namespace traffic
