/*
 * Keeps a list of candidate modules and an index saying which one is shown. A single load,
 * triggered by onReady or else by onStart, gathers modules already under the mount and then copies
 * of the default templates. Both sources pass through AddMountableModule, which hands over the
 * root, places the module and switches it off. Showing a module ends in MountModule(int): the
 * other overloads and Cycle only work out an index for it. The list and mountedModuleIndex must
 * change together, so code that removes candidates also resets or recomputes the index.
 */
#include "combat/ModuleMount.h"

#include <algorithm>

#include "combat/Module.h"
#include "combat/ModuleType.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/content/NodeBuilder.h"
#include "engine/content/Schema.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {
namespace {

/// The type of the Module on a template's root, read from the template's prototype, so a refused
/// template is never copied into the scene.
ModuleType* templateModuleType(const engine::Template& tmpl) {
    // A template without a prototype, or without a Module on its root, yields a null type, which a
    // mount with restricted types refuses unless its list holds a null entry.
    const engine::Node* probe = engine::templatePrototype(tmpl);
    const auto* module = probe ? probe->getComponent<Module>() : nullptr;
    return module ? module->moduleType : nullptr;
}

void placeAtMount(engine::Node& moduleNode, engine::Node& mountNode) {
    // Parenting comes before the pose because local position and rotation are relative to the
    // parent. The quaternion takes w first, so (1, 0, 0, 0) is no rotation. Scale is left as it
    // was.
    if (moduleNode.parent() != &mountNode) moduleNode.setParent(&mountNode, false);
    moduleNode.setLocalPosition(glm::vec3(0.0f));
    moduleNode.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace

// An empty template marks a module that was not copied from one. RemoveDefaultModules relies on
// this to decide what to keep.
MountableModule::MountableModule(engine::TemplateRef tmpl, Skirmish::Module* created)
    : moduleTemplate(tmpl), createdModule(created) {}

void MountableModule::describe(engine::Schema<MountableModule>& s) {
    s.field("moduleTemplate", &MountableModule::moduleTemplate)
        .field("createdModule", &MountableModule::createdModule);
}

void ModuleMount::SetRootTransform(engine::Node* root) {
    // The root is stored as well as handed on, because candidates added later receive it from
    // AddMountableModule.
    rootTransform = engine::Ref<engine::Node>(root);
    for (const MountableModule& candidate : mountableModules) {
        if (Skirmish::Module* m = candidate.createdModule.get()) m->SetRootTransform(root);
    }
}

Skirmish::Module* ModuleMount::Module() const {
    // The range check covers -1 as well as an index past the end of the list. A valid index can
    // still give nullptr once the candidate's module is destroyed, so a null result does not prove
    // that the index is -1.
    if (mountedModuleIndex < 0 || mountedModuleIndex >= static_cast<int>(mountableModules.size()))
        return nullptr;
    return mountableModules[static_cast<std::size_t>(mountedModuleIndex)].createdModule.get();
}

bool ModuleMount::accepts(const ModuleType* type) const {
    // Types are compared by address. With the restriction on and an empty list, every module is
    // refused.
    if (!specifyMountableTypes) return true;
    return std::find(mountableTypes.begin(), mountableTypes.end(), type) != mountableTypes.end();
}

bool ModuleMount::holdsObjectOf(const Skirmish::Module& module) const {
    for (const MountableModule& candidate : mountableModules) {
        const Skirmish::Module* held = candidate.createdModule.get();
        if (held && held->CachedObject() == module.CachedObject()) return true;
    }
    return false;
}

std::optional<MountableModule> ModuleMount::AddMountableModule(Skirmish::Module* createdModule,
                                                               engine::TemplateRef moduleTemplate,
                                                               bool mountImmediately) {
    // Refusal comes before any change, so a rejected module keeps its root, parent and active
    // state.
    if (!createdModule || !accepts(createdModule->ModuleType())) return std::nullopt;
    createdModule->SetRootTransform(rootTransform.get());
    placeAtMount(*createdModule->node(), *node());
    createdModule->node()->setActive(false);
    mountableModules.emplace_back(moduleTemplate, createdModule);
    // Copied before mounting, since mounting raises events whose listeners could change the list
    // and invalidate a reference into it.
    MountableModule added = mountableModules.back();
    if (mountImmediately) {
        MountModule(static_cast<int>(mountableModules.size()) - 1);
    } else {
        // This raises the module's own unmounted event; the mount's onModuleUnmounted stays silent
        // because the module was never shown.
        createdModule->Unmount();
    }
    return added;
}

void ModuleMount::MountModule(int newMountedModuleIndex) {
    // The old module goes first, even if the new index then proves invalid. Passing the current
    // index unmounts and remounts the same module. If the old module was destroyed, no event is
    // raised but the index is still cleared.
    if (mountedModuleIndex >= 0) {
        if (Skirmish::Module* current = Module()) {
            current->Unmount();
            current->node()->setActive(false);
            onModuleUnmounted.invoke(current);
        }
        // Cleared after the event, so listeners to onModuleUnmounted still get the outgoing module
        // from Module().
        mountedModuleIndex = -1;
    }
    if (newMountedModuleIndex == -1) return;
    // Below -1 is a caller error; it is refused like any other index outside the list.
    if (newMountedModuleIndex < -1 || newMountedModuleIndex >= static_cast<int>(mountableModules.size())) {
        engine::log::warn(
            "Cannot load module at index {}because it is out of range. Please specify an index that is "
            "within the "
            "Mountable Modules array size.",
            newMountedModuleIndex);
        return;
    }
    Skirmish::Module* next =
        mountableModules[static_cast<std::size_t>(newMountedModuleIndex)].createdModule.get();
    if (!next) return;  // the candidate's module was destroyed: the mount stays empty
    next->node()->setActive(true);
    next->Mount(this);
    // Set between the two events: during the module's own onModuleMounted the mount still reports
    // itself empty, while listeners to the mount's event already find the new module through
    // Module().
    mountedModuleIndex = newMountedModuleIndex;
    onModuleMounted.invoke(next);
}

void ModuleMount::MountModule(const MountableModule& mountableModule) {
    const auto it = std::find(mountableModules.begin(), mountableModules.end(), mountableModule);
    if (it == mountableModules.end()) return;
    MountModule(static_cast<int>(it - mountableModules.begin()));
}

void ModuleMount::MountModule(const std::string& moduleLabel) {
    for (std::size_t i = 0; i < mountableModules.size(); ++i) {
        const Skirmish::Module* m = mountableModules[i].createdModule.get();
        if (m && m->Label() == moduleLabel) return MountModule(static_cast<int>(i));
    }
}

void ModuleMount::Cycle(bool forward) {
    const int count = static_cast<int>(mountableModules.size());
    if (count < 2) return;
    // With 3 candidates, forward from 2 gives 3, which wraps to 0, and backward from 0 gives -1,
    // which wraps to 2. On an empty mount (-1), forward gives 0 and backward gives -2, which
    // becomes 2.
    int i = mountedModuleIndex + (forward ? 1 : -1);
    if (i >= count) i = 0;
    if (i < 0) i = count - 1;
    MountModule(i);
}

void ModuleMount::ClearMountableModules() {
    for (const MountableModule& candidate : mountableModules) {
        if (Skirmish::Module* m = candidate.createdModule.get()) m->Unmount();
    }
    mountableModules.clear();
    mountedModuleIndex = -1;
}

void ModuleMount::RemoveDefaultModules() {
    if (mountedModuleIndex >= 0 &&
        mountableModules[static_cast<std::size_t>(mountedModuleIndex)].moduleTemplate)
        MountModule(-1);
    // Read after the template copy has been unmounted, so this is non-null only for a shown module
    // that survives the erase. Erasing shifts positions: with two template copies followed by a
    // shown child module at index 2, the child ends at 0 and the loop below finds it there.
    const Skirmish::Module* shown = Module();
    std::erase_if(mountableModules, [](const MountableModule& candidate) {
        if (!candidate.moduleTemplate) return false;
        if (Skirmish::Module* m = candidate.createdModule.get()) m->node()->destroy();
        return true;
    });
    mountedModuleIndex = -1;
    for (std::size_t i = 0; i < mountableModules.size(); ++i) {
        if (shown && mountableModules[i].createdModule.get() == shown)
            mountedModuleIndex = static_cast<int>(i);
    }
}

void ModuleMount::reset() {
    rootTransform = engine::Ref<engine::Node>(node()->topmost());
}

namespace {
bool activeInOwnTree(const engine::Node& n) {
    for (const engine::Node* p = &n; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

/// A module belongs to the nearest mount above it: one under a deeper mount is that mount's.
bool underAnotherMount(const engine::Node& moduleNode, const engine::Node& mountNode) {
    // The walk starts at the parent, so a mount on the module's own node does not count. With
    // mount A above module M, M above mount B and B above module N, N is skipped for A but M is
    // not.
    for (const engine::Node* n = moduleNode.parent(); n && n != &mountNode; n = n->parent())
        if (n->getComponent<ModuleMount>()) return true;
    return false;
}
}  // namespace

void ModuleMount::onReady() {
    if (enabled() && activeInOwnTree(*node())) load();
}

void ModuleMount::onStart() {
    load();
}

void ModuleMount::load() {
    if (loaded_) return;
    // Set before the work, so a listener that leads back here while modules are being mounted
    // cannot load them twice.
    loaded_ = true;
    // Child modules come before template copies, so an accepted child takes the initial mounting
    // ahead of any default.
    if (loadExistingChildModules) loadChildModules();
    if (createDefaultModulesAtStart) createDefaultModules();
}

void ModuleMount::loadChildModules() {
    // Collected first: adding a candidate moves it in the tree.
    std::vector<Skirmish::Module*> found;
    node()->getComponentsInChildren(found, true);
    for (Skirmish::Module* m : found) {
        // A module on the mount's own node is not under it and cannot be parented to it.
        if (m->node() == node()) continue;
        // Deeper mounts are readied first and hold their own modules already.
        if (underAnotherMount(*m->node(), *node())) continue;
        if (!accepts(m->ModuleType())) {
            engine::log::warn(
                "Skipping loading of child module as it is an incompatible type for this module mount.");
            continue;
        }
        // Skips modules whose object is already in the list, which would otherwise become
        // candidates twice.
        if (holdsObjectOf(*m)) continue;
        m->node()->setLocalPosition(glm::vec3(0.0f));
        m->node()->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The index is tested anew for each module, so once one is mounted the rest are added
        // switched off.
        AddMountableModule(m, {}, mountFirstAvailableModuleAtStart && mountedModuleIndex == -1);
    }
}

void ModuleMount::createDefaultModules() {
    for (const engine::TemplateRef& tmpl : defaultModuleTemplates) {
        if (!tmpl) continue;
        // The prototype is inspected only when types are restricted; otherwise any type would
        // pass.
        if (specifyMountableTypes && !accepts(templateModuleType(*tmpl.tmpl))) {
            engine::log::warn(
                "Skipping loading of default module template as it is an incompatible type for this module "
                "mount.");
            continue;
        }
        engine::Node* copy = engine::instantiate(tmpl, node()->position(), node()->rotation(), node());
        if (!copy) continue;  // instantiate logged the template's errors
        placeAtMount(*copy, *node());
        auto* module = copy->getComponent<Skirmish::Module>();
        if (!module) {
            engine::log::warn(
                "Module mount \"{}\": default module template \"{}\" has no Module on its root; skipped.",
                node()->path(), tmpl.name());
            // The copy is already parented under the mount, so it has to be destroyed or it would
            // remain there without being a candidate.
            copy->destroy();
            continue;
        }
        AddMountableModule(module, tmpl, mountFirstAvailableModuleAtStart && mountedModuleIndex == -1);
    }
}

// MountModule is overloaded, so the cast selects the index version for registration as an
// operation.
void ModuleMount::describe(engine::Schema<ModuleMount>& s) {
    s.field("label", &ModuleMount::label)
        .field("m_ID", &ModuleMount::m_ID)
        .field("specifyMountableTypes", &ModuleMount::specifyMountableTypes)
        .field("mountableTypes", &ModuleMount::mountableTypes)
        .field("attachmentPoints", &ModuleMount::attachmentPoints)
        .field("mountFirstAvailableModuleAtStart", &ModuleMount::mountFirstAvailableModuleAtStart)
        .field("rootTransform", &ModuleMount::rootTransform)
        .field("sortingIndex", &ModuleMount::sortingIndex)
        .field("loadExistingChildModules", &ModuleMount::loadExistingChildModules)
        .field("defaultModuleTemplates", &ModuleMount::defaultModuleTemplates)
        .field("createDefaultModulesAtStart", &ModuleMount::createDefaultModulesAtStart)
        .field("mountableModules", &ModuleMount::mountableModules)
        .field("mountedModuleIndex", &ModuleMount::mountedModuleIndex)
        .event("onModuleMounted", &ModuleMount::onModuleMounted)
        .event("onModuleUnmounted", &ModuleMount::onModuleUnmounted)
        .operation("MountModule", static_cast<void (ModuleMount::*)(int)>(&ModuleMount::MountModule))
        .operation("Cycle", &ModuleMount::Cycle)
        .operation("ClearMountableModules", &ModuleMount::ClearMountableModules);
}

}  // namespace Halden::Skirmish
