#include "combat/ModuleManager.h"

#include <algorithm>
#include <vector>

#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void ModuleManager::onStart() {
    // Mounts start after the components above them, so they may not have loaded yet. Listen to
    // each mount first and then make it load, so the modules it mounts now are heard; loading
    // can create mounts inside new modules, hence the loop. A mount that loaded before this
    // start reports its module here.
    std::vector<ModuleMount*> mounts;
    std::vector<ModuleMount*> heard;
    for (bool foundSome = true; foundSome;) {
        foundSome = false;
        mounts.clear();
        node()->getComponentsInChildren(mounts);
        for (ModuleMount* m : mounts) {
            if (std::find(heard.begin(), heard.end(), m) != heard.end()) continue;
            foundSome = true;
            heard.push_back(m);
            listenTo(*m);
            if (!m->loaded() && m->enabled()) {
                m->ensureLoaded();
            } else if (Module* shown = m->Module()) {
                heardMounted(shown);
            }
        }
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
