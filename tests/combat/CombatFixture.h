#pragma once
// Shared pieces of the combat tests: a manager that records what it is told, a journal of
// events, and a fixture with a live scene on the harness's real headless physics.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatTypes.h"
#include "combat/Module.h"
#include "combat/ModuleManager.h"
#include "combat/ModuleMount.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/scene/PrimitiveColliders.h"
#include "engine/testing/Harness.h"

namespace Halden::Skirmish::testing {

/// A module manager that writes every call into a journal.
class RecordingManager : public ModuleManager {
public:
    std::vector<std::string>* journal = nullptr;
    std::vector<Module*> mounted;
    int activations = 0;
    int deactivations = 0;

    void OnModuleMounted(Module* m) override;
    void OnModuleUnmounted(Module* m) override;
    void ActivateModuleManager() override { ++activations; }
    void DeactivateModuleManager() override { ++deactivations; }
};

/// A live scene in the harness's runtime, with the combat types registered.
class CombatFixture : public ::testing::Test {
protected:
    CombatFixture();

    engine::Node* root(const std::string& name) { return scene_.createRoot(name); }
    /// A module on a new node under `parent` (a new root when null).
    Module* makeModule(const std::string& name, engine::Node* parent = nullptr, ModuleType* type = nullptr);
    /// Runs one frame so components added so far start (and colliders reach the physics world).
    void frame() { harness_.step(); }
    /// A solid sphere collider on `on`, centred `center` from the node.
    engine::SphereCollider* sphere(engine::Node* on, float radius, glm::vec3 center = glm::vec3(0.0f));
    /// Records the mount's and its candidates' events into journal_ as "mount+label",
    /// "mount-label", "label.Mount", "label.Unmount".
    void watch(ModuleMount& mount);
    void watch(Module& module);

    engine::testing::Harness harness_;
    engine::Runtime& runtime_;
    engine::Scene& scene_;
    std::vector<std::string> journal_;
};

}  // namespace Halden::Skirmish::testing
