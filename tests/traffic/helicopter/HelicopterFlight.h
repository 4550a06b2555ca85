#pragma once
// A live scene with the real physics world, a player node and a helicopter built as the template
// builds it (kinematic body, hull collider, rotors, searchlight and cone), hidden until activate().

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "traffic/helicopter/HelicopterController.h"

namespace helicopter_testing {

/// Walks its node at a constant velocity every fixed step.
struct Walker : engine::Component {
    glm::vec3 velocity{0.0f};
    void physicsStep() override {
        node()->setPosition(node()->position() + velocity * engine::Time::fixedDeltaTime());
    }
};

struct Box {
    glm::vec3 centre;
    glm::vec3 size;
    /// How far `p` is outside the box (negative inside).
    float distanceOutside(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - centre) - size * 0.5f;
        const glm::vec3 out = glm::max(d, glm::vec3(0.0f));
        const float inside = std::min(std::max(d.x, std::max(d.y, d.z)), 0.0f);
        return glm::length(out) + inside;
    }
};

inline engine::testing::Harness::Options quiet() {
    engine::testing::Harness::Options o;
    o.registerScenes = false;
    return o;
}

class Flight {
public:
    explicit Flight(const glm::vec3& start, const glm::vec3& playerVelocity = glm::vec3(0.0f)) : h_(quiet()) {
        scene_ = &h_.runtime().activate(std::make_unique<engine::Scene>("City"));
        player_ = scene_->createRoot("Player");
        player_->addComponent<Walker>()->velocity = playerVelocity;

        heli_ = scene_->createRoot("Helicopter");
        heli_->setPosition(start);
        heli_->setActive(false);
        auto* body = heli_->addComponent<engine::Rigidbody>();
        body->setIsKinematic(true);
        body->setUseGravity(false);
        heli_->addComponent<engine::BoxCollider>()->setSize(glm::vec3(2.4f, 3.0f, 11.0f));
        controller_ = heli_->addComponent<HelicopterController>();
        controller_->target = player_;
        controller_->mainRotor = heli_->createChild("MainRotor");
        controller_->tailRotor = heli_->createChild("TailRotor");
        engine::Node* light = heli_->createChild("Searchlight");
        light->setLocalPosition(glm::vec3(0.0f, -1.2f, 2.5f));
        controller_->searchlight = light;
        controller_->beam = light->createChild("Beam");
    }

    void building(const Box& box) {
        engine::Node* n = scene_->createRoot("Building");
        n->setPosition(box.centre);
        n->addComponent<engine::BoxCollider>()->setSize(box.size);
    }
    void activate() { heli_->setActive(true); }
    void step() { h_.step(); }
    /// Steps until it circles; the seconds it took, or nothing within `bound`.
    std::optional<float> secondsToCircle(float bound) {
        const int frames = static_cast<int>(bound / h_.frameTime());
        for (int i = 0; i < frames; ++i) {
            if (controller_->isCircling()) return static_cast<float>(i) * h_.frameTime();
            h_.step();
        }
        return std::nullopt;
    }

    float radius() const {
        const glm::vec3 d = heli_->position() - player_->position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    float height() const { return heli_->position().y - player_->position().y; }
    /// Degrees between the searchlight's forward axis and the way to the player.
    float lightError() const {
        engine::Node* light = controller_->searchlight.get();
        return engine::angleBetween(light->forward(), player_->position() - light->position());
    }

    engine::testing::Harness h_;
    engine::Scene* scene_ = nullptr;
    engine::Node* player_ = nullptr;
    engine::Node* heli_ = nullptr;
    HelicopterController* controller_ = nullptr;
};

}  // namespace helicopter_testing
