#include "combat/ModuleManager.h"

#include <algorithm>
#include <vector>

#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void ModuleManager::onStart() {
    // The mounts below loaded when their tree was readied, so the modules they show, and the
    // mounts inside those, are all in place. A mount that loads later (it was switched off) is
    // heard through its event.
    std::vector<ModuleMount*> mounts;
    node()->getComponentsInChildren(mounts);
    for (ModuleMount* m : mounts) {
        listenTo(*m);
        heardMounted(m->Module());
    }
    if (!loadUnmountedModules) return;
    std::vector<Module*> modules;
    node()->getComponentsInChildren(modules);
    for (Module* module : modules)
        heardMounted(module);
}

void ModuleManager::heardMounted(Module* module) {
    if (!module) return;
    const engine::ObjectId id = module->id();
    if (std::find(reported_.begin(), reported_.end(), id) != reported_.end()) return;
    reported_.push_back(id);
    OnModuleMounted(module);
}

void ModuleManager::heardUnmounted(Module* module) {
    if (!module) return;
    std::erase(reported_, module->id());
    OnModuleUnmounted(module);
}

void ModuleManager::OnModuleMountAdded(ModuleMount* moduleMount) {
    if (!moduleMount) return;
    heardMounted(moduleMount->Module());
    listenTo(*moduleMount);
}

void ModuleManager::OnModuleMountRemoved(ModuleMount* moduleMount) {
    if (!moduleMount) return;
    heardUnmounted(moduleMount->Module());
    stopListeningTo(*moduleMount);
}

void ModuleManager::OnModuleMounted(Module*) {}
void ModuleManager::OnModuleUnmounted(Module*) {}
void ModuleManager::ActivateModuleManager() {}
void ModuleManager::DeactivateModuleManager() {}

void ModuleManager::listenTo(ModuleMount& mount) {
    // Through the de-duplicating relays, which call the overridable operations.
    mount.onModuleMounted.add(this, &ModuleManager::heardMounted);
    mount.onModuleUnmounted.add(this, &ModuleManager::heardUnmounted);
}

void ModuleManager::stopListeningTo(ModuleMount& mount) {
    mount.onModuleMounted.remove(this, &ModuleManager::heardMounted);
    mount.onModuleUnmounted.remove(this, &ModuleManager::heardUnmounted);
}

void ModuleManager::describe(engine::Schema<ModuleManager>& s) {
    s.field("loadUnmountedModules", &ModuleManager::loadUnmountedModules);
}

}  // namespace Halden::Skirmish
