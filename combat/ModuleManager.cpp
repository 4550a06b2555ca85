#include "combat/ModuleManager.h"

#include <vector>

#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void ModuleManager::onStart() {
    // Mounts start after the components above them, so they may not have loaded yet. Load them
    // first (loading can create mounts inside new modules, hence the loop) so that what is found
    // below does not depend on start order and nothing is reported twice.
    std::vector<ModuleMount*> mounts;
    for (bool loadedSome = true; loadedSome;) {
        loadedSome = false;
        mounts.clear();
        node()->getComponentsInChildren(mounts);
        for (ModuleMount* m : mounts) {
            if (!m->loaded() && m->enabled()) {
                m->ensureLoaded();
                loadedSome = true;
            }
        }
    }
    for (ModuleMount* m : mounts)
        listenTo(*m);
    if (!loadUnmountedModules) return;
    std::vector<Module*> modules;
    node()->getComponentsInChildren(modules);
    for (Module* module : modules)
        OnModuleMounted(module);
}

void ModuleManager::OnModuleMountAdded(ModuleMount* moduleMount) {
    if (!moduleMount) return;
    if (Module* m = moduleMount->Module()) OnModuleMounted(m);
    listenTo(*moduleMount);
}

void ModuleManager::OnModuleMountRemoved(ModuleMount* moduleMount) {
    if (!moduleMount) return;
    if (Module* m = moduleMount->Module()) OnModuleUnmounted(m);
    stopListeningTo(*moduleMount);
}

void ModuleManager::OnModuleMounted(Module*) {}
void ModuleManager::OnModuleUnmounted(Module*) {}
void ModuleManager::ActivateModuleManager() {}
void ModuleManager::DeactivateModuleManager() {}

void ModuleManager::listenTo(ModuleMount& mount) {
    // Through the overridable operations, so derived managers receive the calls.
    mount.onModuleMounted.add(this, &ModuleManager::OnModuleMounted);
    mount.onModuleUnmounted.add(this, &ModuleManager::OnModuleUnmounted);
}

void ModuleManager::stopListeningTo(ModuleMount& mount) {
    mount.onModuleMounted.remove(this, &ModuleManager::OnModuleMounted);
    mount.onModuleUnmounted.remove(this, &ModuleManager::OnModuleUnmounted);
}

void ModuleManager::describe(engine::Schema<ModuleManager>& s) {
    s.field("loadUnmountedModules", &ModuleManager::loadUnmountedModules);
}

}  // namespace Halden::Skirmish
