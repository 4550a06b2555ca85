#pragma once
// Shared pieces of the combat tests: a fake collider seen through the physics bridge, a
// manager that records what it is told, a journal of events, and a fixture with a live scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatTypes.h"
#include "combat/Module.h"
#include "combat/ModuleManager.h"
#include "combat/ModuleMount.h"
#include "combat/PhysicsBridge.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"

namespace Halden::Skirmish::testing {

/// A solid sphere collider: `radius` around the node's position plus `center`, optionally
/// belonging to the body on `body`.
class FakeCollider : public engine::Component {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    engine::Ref<engine::Node> body;

    glm::vec3 worldCenter() const { return node()->position() + center; }
    glm::vec3 closest(const glm::vec3& p) const {
        const glm::vec3 c = worldCenter();
        const glm::vec3 d = p - c;
        const float len = glm::length(d);
        return len <= radius ? p : c + d * (radius / len);
    }
};

/// Installs a physics bridge that sees FakeColliders; restores the defaults when it ends.
class FakePhysics {
public:
    FakePhysics();
    ~FakePhysics() { PhysicsBridge::restoreDefaults(); }
    FakePhysics(const FakePhysics&) = delete;
    FakePhysics& operator=(const FakePhysics&) = delete;
};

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

/// A live scene in a runtime, with the combat types registered.
class CombatFixture : public ::testing::Test {
protected:
    CombatFixture();

    engine::Node* root(const std::string& name) { return scene_.createRoot(name); }
    /// A module on a new node under `parent` (a new root when null).
    Module* makeModule(const std::string& name, engine::Node* parent = nullptr, ModuleType* type = nullptr);
    /// Runs one frame so components added so far start.
    void frame() { runtime_.frame(1.0f / 60.0f); }
    /// Records the mount's and its candidates' events into journal_ as "mount+label",
    /// "mount-label", "label.Mount", "label.Unmount".
    void watch(ModuleMount& mount);
    void watch(Module& module);

    engine::Runtime runtime_;
    engine::Scene& scene_;
    std::vector<std::string> journal_;
};

}  // namespace Halden::Skirmish::testing
