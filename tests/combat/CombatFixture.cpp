#include "tests/combat/CombatFixture.h"

#include "engine/core/Scene.h"

namespace Halden::Skirmish::testing {
namespace {

void collidersOn(const engine::Node& node, std::vector<engine::Component*>& out) {
    for (const auto& c : node.components()) {
        if (dynamic_cast<FakeCollider*>(c.get())) out.push_back(c.get());
    }
}

glm::vec3 closestPoint(const engine::Component& c, const glm::vec3& p) {
    return static_cast<const FakeCollider&>(c).closest(p);
}

engine::Node* attachedBodyNode(const engine::Component& c) {
    return static_cast<const FakeCollider&>(c).body.get();
}

bool sphere(const engine::Component& c, glm::vec3& centre, float& radius) {
    const auto& f = static_cast<const FakeCollider&>(c);
    centre = f.worldCenter();
    radius = f.radius;
    return true;
}

}  // namespace

FakePhysics::FakePhysics() {
    PhysicsBridge bridge;
    bridge.collidersOn = &collidersOn;
    bridge.closestPoint = &closestPoint;
    bridge.attachedBodyNode = &attachedBodyNode;
    bridge.sphere = &sphere;
    PhysicsBridge::install(bridge);
}

void RecordingManager::OnModuleMounted(Module* m) {
    mounted.push_back(m);
    if (journal) journal->push_back("manager+" + m->Label());
}

void RecordingManager::OnModuleUnmounted(Module* m) {
    std::erase(mounted, m);
    if (journal) journal->push_back("manager-" + m->Label());
}

CombatFixture::CombatFixture() : scene_(runtime_.activate(std::make_unique<engine::Scene>("Combat"))) {
    registerCombatTypes();
}

Module* CombatFixture::makeModule(const std::string& name, engine::Node* parent, ModuleType* type) {
    engine::Node* n = parent ? parent->createChild(name) : root(name);
    auto* m = n->addComponent<Module>();
    m->label = name;
    m->moduleType = type;
    return m;
}

void CombatFixture::watch(ModuleMount& mount) {
    mount.onModuleMounted.connect([this](Module* m) { journal_.push_back("mount+" + m->Label()); });
    mount.onModuleUnmounted.connect([this](Module* m) { journal_.push_back("mount-" + m->Label()); });
}

void CombatFixture::watch(Module& module) {
    Module* m = &module;
    module.onModuleMounted.connect([this, m](ModuleMount*) { journal_.push_back(m->Label() + ".Mount"); });
    module.onModuleUnmounted.connect([this, m]() { journal_.push_back(m->Label() + ".Unmount"); });
}

}  // namespace Halden::Skirmish::testing
