#pragma once
// A level's ambient traffic in the scene: reads the level's road file at start, builds the car
// nodes once from the kinds' templates (hidden until a car needs one, reused after), steps the
// TrafficFlow every fixed step and places every car's body, wheels and all. The world answers
// the flow from the physics world: a sphere cast ahead of each car for bodies on its lane (a
// mech, a wreck), and the player's robot and the main camera for what the player can see.
//
// Content: {"type": "TrafficManager", "roads": "roads/city.json", "density": 24, "capacity": 32,
//           "cars": [{"template": "template:vehicles/ambient_car", "weight": 3, "length": 4.4}, ...]}
// A road file with errors is logged, every error, and the level plays without traffic.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/scene/RaycastHit.h"
#include "traffic/TrafficFlow.h"

namespace engine {
class Node;
class PhysicsService;
template <class T>
class Schema;
}  // namespace engine

namespace traffic {

class TrafficCarBody;

/// One kind of car the level's traffic is made of.
struct TrafficCarKind {
    engine::TemplateRef tmpl;
    float weight = 1.0f;  ///< how often it comes, relative to the other kinds
    float length = 4.5f;  ///< bumper to bumper, metres

    static void describe(engine::Schema<TrafficCarKind>& s);
};

class TrafficManager : public engine::Component {
public:
    std::string roads;  ///< the road file, under the content folder
    int density = 24;   ///< cars kept on the roads; negative: none of its own (cars placed by code)
    int capacity = 32;  ///< most cars at once (the nodes built at start)
    std::vector<TrafficCarKind> cars;
    /// Paints the cars are sprayed in, one picked per car as it comes in.
    std::vector<glm::vec4> colours{glm::vec4(0.75f, 0.22f, 0.17f, 1.0f)};
    /// Nearer than this to the player's robot a car neither appears nor vanishes.
    float sightRadius = 50.0f;
    /// How far ahead a car looks for bodies on its lane.
    float lookAhead = 30.0f;
    /// How long a wreck burns on the road before it is cleared.
    float wreckSeconds = 12.0f;
    /// How long a driver bumped by a mech stands, honking.
    float bumpedSeconds = 4.0f;
    /// The collision layer of the cars: their look ahead passes over it (the flow keeps the cars
    /// apart), so it should hold nothing else.
    int carLayer = 9;

    TrafficManager();
    ~TrafficManager() override;

    int executionOrder() const override { return -20; }  // cars are where they are before mechs move
    void onStart() override;
    void physicsStep() override;

    /// The flow, or null without a usable road file.
    const TrafficFlow* flow() const { return flow_.get(); }
    TrafficFlow* flow() { return flow_.get(); }
    /// What was wrong with the road file (empty when it was fine).
    const std::vector<std::string>& roadErrors() const { return roadErrors_; }
    /// The game time of the last step, for the lights.
    double stepTime() const { return stepTime_; }
    /// The body shown for slot `slot`, or null when the slot has no car.
    TrafficCarBody* carBody(int slot) const;
    /// Nodes built for the cars (shown or not).
    int pooledCars() const;

    static void describe(engine::Schema<TrafficManager>& s);

private:
    struct Pooled {
        engine::Ref<engine::Node> node;
        engine::Ref<TrafficCarBody> body;
    };
    struct Slot {
        std::uint32_t serial = 0;
        int kind = -1;
        int pooled = -1;  ///< index into its kind's pool, -1 while the slot has no body
        glm::vec3 lastPosition{0.0f};
        glm::vec3 lastHeading{0.0f, 0.0f, 1.0f};
        float curvature = 0.0f;
        float bumpedFor = 0.0f;
        float wreckFor = -1.0f;  ///< seconds left burning; negative while intact
    };
    class World;

    bool loadRoads();
    void buildPools();
    void showCars(float dt);
    void showCar(int slot, const TrafficCar& car, float dt);
    bool acquire(int slot, int kind);
    void release(int slot);
    const engine::Node* player(float dt);

    std::unique_ptr<TrafficFlow> flow_;
    std::unique_ptr<World> world_;
    std::vector<std::string> roadErrors_;
    std::vector<std::vector<Pooled>> pools_;  ///< per kind
    std::vector<std::vector<int>> free_;      ///< per kind: unused pool indices
    std::vector<Slot> slots_;
    engine::RandomStream paint_;
    engine::Ref<engine::Node> player_;
    float playerSearch_ = 0.0f;  ///< seconds until the player's robot is looked for again
    double stepTime_ = 0.0;
};

}  // namespace traffic
