/*
 * Lights a pole's three lamps from the signal its lane has in the traffic flow. Each update goes
 * from the manager to its flow to the lane's index, and hands the result to show(), which writes
 * the lamp materials only when the signal changes. The manager search and the lane lookup keep
 * their results, so later frames only ask for the signal.
 */
#include "traffic/TrafficLight.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/scene/MaterialPropertyId.h"
#include "engine/render/scene/ModelRenderer.h"
#include "traffic/TrafficManager.h"

namespace traffic {
namespace {

// A pole may lack a lamp: a null one is skipped. Lit glow is the colour times 1.6, so a channel at
// 1.0 emits 1.6.
void light(engine::render::ModelRenderer* lamp, bool on, const glm::vec4& lit, const glm::vec4& dark) {
    if (!lamp) return;
    lamp->material.SetColor(engine::render::property::color(), on ? lit : dark);
    lamp->material.SetColor(engine::render::property::emissionColor(), on ? lit * 1.6f : glm::vec4(0.0f));
}

TrafficManager* managerAmong(const engine::Node& node) {
    for (std::size_t i = 0; i < node.childCount(); ++i)
        if (auto* m = node.child(i)->getComponent<TrafficManager>()) return m;
    return nullptr;
}

/// The manager beside one of `pole`'s ancestors (a level's lights are a group next to its
/// traffic), or else at a root of its scene.
TrafficManager* findBeside(const engine::Node& pole) {
    // Starts at the parent and climbs, so the nearest group holding a manager wins over one higher
    // up.
    for (const engine::Node* up = pole.parent(); up; up = up->parent())
        if (TrafficManager* m = managerAmong(*up)) return m;
    const engine::Scene* scene = pole.scene();
    for (std::size_t i = 0; scene && i < scene->rootCount(); ++i)
        if (auto* m = scene->root(i)->getComponent<TrafficManager>()) return m;
    return nullptr;
}

}  // namespace

void TrafficLight::onEnable() {
    shown_ = -2;  // the lamps are set afresh at the next update
}

void TrafficLight::show(int signal) {
    // The -2 from onEnable differs from the -1 for dark, so even a dark pole writes its lamps
    // once.
    if (signal == shown_) return;
    shown_ = signal;
    light(red.get(), signal == static_cast<int>(Signal::Red), redLit, dark);
    light(amber.get(), signal == static_cast<int>(Signal::Amber), amberLit, dark);
    light(green.get(), signal == static_cast<int>(Signal::Green), greenLit, dark);
}

void TrafficLight::update() {
    if (!traffic && !searched_) {
        // Set before searching: a level without a manager is walked once, not every frame.
        searched_ = true;
        traffic = engine::Ref<TrafficManager>(findBeside(*node()));
    }
    const TrafficManager* manager = traffic.get();
    const TrafficFlow* flow = manager ? manager->flow() : nullptr;
    if (!flow) {
        show(-1);
        return;
    }
    // Reached only once there is a flow, so the lookup waits until the road graph is loaded.
    if (laneIndex_ == -2) laneIndex_ = flow->graph().findLane(lane);
    show(laneIndex_ < 0 ? -1 : static_cast<int>(flow->signalFor(laneIndex_, manager->stepTime())));
}

void TrafficLight::describe(engine::Schema<TrafficLight>& s) {
    s.field("traffic", &TrafficLight::traffic)
        .field("lane", &TrafficLight::lane)
        .field("red", &TrafficLight::red)
        .field("amber", &TrafficLight::amber)
        .field("green", &TrafficLight::green)
        .field("redLit", &TrafficLight::redLit)
        .field("amberLit", &TrafficLight::amberLit)
        .field("greenLit", &TrafficLight::greenLit)
        .field("dark", &TrafficLight::dark);
}

}  // namespace traffic
