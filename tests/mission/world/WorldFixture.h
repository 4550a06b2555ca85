#pragma once
// A live, empty scene in a test harness (its own temporary store, physics, fixed 1/60 s frames)
// with the mission world's types registered, and every run-wide state of the mission world put
// back to a fresh run: the first wanted star cleared, no shell services installed.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "engine/content/Template.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/physics/scene/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "mission/world/MissionWorldTypes.h"
#include "mission/world/colision_detect.h"
#include "shell/ShellServices.h"

namespace mission_world_testing {

inline engine::testing::Harness::Options quietHarness() {
    engine::testing::Harness::Options o;
    o.registerScenes = false;
    return o;
}

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() : h_(quietHarness()) {
        registerMissionWorldTypes();
        colision_detect::resetStarForTests();
        ShellServices::clear();
        scene_ = &h_.runtime().activate(std::make_unique<engine::Scene>("World"));
    }
    ~WorldFixture() override {
        colision_detect::resetStarForTests();
        ShellServices::clear();
    }

    engine::Node* node(const std::string& name, const glm::vec3& at = glm::vec3(0.0f),
                       engine::Node* parent = nullptr) {
        engine::Node* n = parent ? parent->createChild(name) : scene_->createRoot(name);
        n->setPosition(at);
        return n;
    }
    /// A hidden object (a star indicator, an enemy waiting to be sent in).
    engine::Node* hidden(const std::string& name) {
        engine::Node* n = node(name);
        n->setActive(false);
        return n;
    }
    /// A free-floating body with a small sphere collider.
    engine::Node* body(const std::string& name, const glm::vec3& at, const std::string& tag = "Untagged") {
        engine::Node* n = node(name, at);
        n->setTag(tag);
        n->addComponent<engine::Rigidbody>()->setUseGravity(false);
        n->addComponent<engine::SphereCollider>()->setRadius(0.25f);
        return n;
    }
    /// Root nodes named `name` in the scene.
    int countRoots(const std::string& name) const {
        int n = 0;
        for (std::size_t i = 0; i < scene_->rootCount(); ++i)
            n += scene_->root(i)->name() == name ? 1 : 0;
        return n;
    }
    /// A template whose copies are bare nodes named `name`.
    engine::TemplateRef bareTemplate(engine::Template& t, const std::string& name) {
        t.name = "test/" + name;
        t.file = "test";
        t.root = {{"name", name}};
        return engine::TemplateRef{&t};
    }

    void frames(int n) { h_.step(n); }
    void seconds(float s) { h_.advance(s); }

    engine::testing::Harness h_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace mission_world_testing
