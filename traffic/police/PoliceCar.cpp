/*
 * Drives a chasing car and flashes its lamps. onStart loads the street graph, which must exist
 * before physicsStep builds the driver over it. Each physics step then refreshes the target when
 * due and hands its position, velocity and body to the driver, which works the vehicle's controls.
 * The lamps run apart from this in update, from game time alone.
 */
#include "traffic/police/PoliceCar.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Schema.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/PhysicsService.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/physics/scene/VehicleBody.h"
#include "engine/render/scene/MeshRenderer.h"
#include "traffic/RoadGraphFile.h"

namespace traffic::police {

PoliceCar::PoliceCar() = default;
PoliceCar::~PoliceCar() = default;

void PoliceCar::onStart() {
    engine::ContentLibrary* library = runtime()->ambient<engine::ContentLibrary>();
    if (!roads.empty() && library) {
        RoadGraphRead read = loadRoadGraph((library->root() / roads).string());
        if (read.graph)
            graph_ = std::make_unique<RoadGraph>(std::move(*read.graph));
        else
            engine::log::warn("PoliceCar on '{}': no streets from '{}': it chases off the roads",
                              node()->name(), roads);
    }
    // An empty graph still gets physicsStep past its null check; with no lanes to plan over, the
    // driver steers straight at the target.
    if (!graph_) graph_ = std::make_unique<RoadGraph>();
    if (engine::audio::AudioSource* sound = siren.get(); sound && !sound->isPlaying()) sound->Play();
}

void PoliceCar::findTarget() {
    // Reset even when nothing is found: physicsStep searches again on the next step anyway while
    // there is no target.
    sinceRetarget_ = 0.0f;
    engine::Runtime* rt = runtime();
    engine::Node* found = rt ? rt->findWithTag(targetTag) : nullptr;
    target_ = engine::Ref<engine::Node>(found);
}

void PoliceCar::physicsStep() {
    auto* vehicleBody = node()->getComponent<engine::VehicleBody>();
    engine::physics::RaycastVehicle* vehicle = vehicleBody ? vehicleBody->vehicle() : nullptr;
    engine::PhysicsService* physics = runtime()->service<engine::PhysicsService>();
    if (!vehicle || !physics || !graph_) return;
    // The driver is built for one particular vehicle, so a different pointer means a new driver,
    // which starts without the old one's route and timers. The stored pointer is only compared,
    // never followed.
    if (!driver_ || drivenVehicle_ != vehicle) {
        driver_ = std::make_unique<PoliceDriver>(physics->world(), *vehicle, *graph_, driving);
        drivenVehicle_ = vehicle;
    }
    const float dt = engine::Time::fixedDeltaTime();
    sinceRetarget_ += dt;
    if (!target_.get() || sinceRetarget_ >= retargetInterval) findTarget();
    engine::Node* target = target_.get();
    if (!target) {
        // Without a target the car brakes to a stand. The driver is not stepped, so its stuck and
        // replan timers stand still too.
        vehicle->setEngineForce(0.0f);
        vehicle->setBrake(driving.brakeForce);
        return;
    }
    glm::vec3 velocity(0.0f);
    // Stays the default id when the target has no body in the world; the driver then takes
    // whatever its rays hit for an obstacle.
    engine::physics::BodyId body;
    if (auto* rb = target->getComponent<engine::Rigidbody>(); rb && rb->inWorld()) {
        body = rb->bodyId();
        velocity = physics->world().velocity(body);
    }
    driver_->setTarget(target->position(), velocity, body);
    driver_->step(dt);
}

void PoliceCar::update() {
    // No colours would make the modulo below divide by zero, and a period of zero or less has no
    // phase.
    if (sirenLights.empty() || sirenColors.empty() || !(sirenPeriod > 0.0f)) return;
    // Lamp i is lit during the i-th part of each period, in its own colour.
    const double phase = std::fmod(engine::Time::time(), static_cast<double>(sirenPeriod)) / sirenPeriod;
    // With two lamps and a period of 0.6 s, time 1.0 leaves 0.4 s, phase 0.67, so 1.33 truncates
    // to lamp 1.
    const auto lit = static_cast<std::size_t>(phase * static_cast<double>(sirenLights.size()));
    for (std::size_t i = 0; i < sirenLights.size(); ++i) {
        engine::render::MeshRenderer* lamp = sirenLights[i].get();
        if (!lamp) continue;
        // Colours repeat when there are fewer than lamps: with two colours, lamp 2 takes colour 0.
        const glm::vec4 colour = sirenColors[i % sirenColors.size()];
        lamp->material.SetColor(engine::render::property::emissionColor(),
                                i == lit ? colour : glm::vec4(0, 0, 0, 1));
    }
}

// Settings left out here, such as braking and stuckTime, cannot be set through this schema.
void PoliceDriverSettings::describe(engine::Schema<PoliceDriverSettings>& s) {
    s.field("topSpeed", &PoliceDriverSettings::topSpeed)
        .field("engineForce", &PoliceDriverSettings::engineForce)
        .field("brakeForce", &PoliceDriverSettings::brakeForce)
        .field("maxSteering", &PoliceDriverSettings::maxSteering)
        .field("wheelbase", &PoliceDriverSettings::wheelbase)
        .field("cornerSpeed", &PoliceDriverSettings::cornerSpeed)
        .field("pursueRange", &PoliceDriverSettings::pursueRange)
        .field("flippedTime", &PoliceDriverSettings::flippedTime)
        .field("frontReach", &PoliceDriverSettings::frontReach);
}

void PoliceCar::describe(engine::Schema<PoliceCar>& s) {
    s.field("roads", &PoliceCar::roads)
        .field("targetTag", &PoliceCar::targetTag)
        .field("retargetInterval", &PoliceCar::retargetInterval)
        .field("sirenLights", &PoliceCar::sirenLights)
        .field("sirenColors", &PoliceCar::sirenColors)
        .field("sirenPeriod", &PoliceCar::sirenPeriod)
        .field("siren", &PoliceCar::siren)
        .field("driving", &PoliceCar::driving);
}

void registerPoliceTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::instance();
    if (r.find("PoliceCar")) return;
    engine::registerVehicleTypes();
    r.registerStruct<PoliceDriverSettings>("PoliceDriverSettings");
    r.registerComponent<PoliceCar>("PoliceCar");
}

}  // namespace traffic::police
