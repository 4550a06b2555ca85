/*
 * Sets up a scene with the combat types for tests and records module mounting as text entries in
 * order. The two watch overloads write the events of a mount and of a module to the fixture's
 * journal. RecordingManager writes to the journal it points to, so sharing one journal shows who
 * was told first.
 */
#include "tests/combat/CombatFixture.h"

#include "engine/core/Scene.h"

namespace Halden::Skirmish::testing {
void RecordingManager::OnModuleMounted(Module* m) {
    mounted.push_back(m);
    // The journal is optional; without one only the list of mounted modules is kept.
    if (journal) journal->push_back("manager+" + m->Label());
}

void RecordingManager::OnModuleUnmounted(Module* m) {
    std::erase(mounted, m);
    if (journal) journal->push_back("manager-" + m->Label());
}

CombatFixture::CombatFixture()
    : runtime_(harness_.runtime()), scene_(runtime_.activate(std::make_unique<engine::Scene>("Combat"))) {
    registerCombatTypes();
}

engine::SphereCollider* CombatFixture::sphere(engine::Node* on, float radius, glm::vec3 center) {
    auto* c = on->addComponent<engine::SphereCollider>();
    c->setRadius(radius);
    c->setCenter(center);
    return c;
}

Module* CombatFixture::makeModule(const std::string& name, engine::Node* parent, ModuleType* type) {
    // A null parent puts the module on a new root node.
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
