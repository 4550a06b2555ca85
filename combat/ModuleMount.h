#pragma once

#include <optional>
#include <string>
#include <vector>

#include "combat/IRootTransformUser.h"
#include "combat/MountableModule.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class Module;
class ModuleType;

using OnModuleMountModuleMountedEventHandler = engine::Event<Module*>;
using OnModuleMountModuleUnmountedEventHandler = engine::Event<Module*>;

/// A hard-point on a vehicle. It owns a list of candidate modules and shows at most one of them:
/// the mounted one is active, every other candidate's object is inactive. Mounting parents the
/// module at the mount, hands it the vehicle's root and raises the mount's events, which the
/// vehicle's module managers listen to.
///
/// Ready (its tree exists): loads the candidates, from modules placed under the mount (a module
/// under a deeper mount is that mount's) and from
/// copies of `defaultModuleTemplates`; with the defaults the first accepted one is mounted. Mounts
/// are below the managers that listen to them, so they are loaded before any manager is ready or
/// starts. A mount switched off (or on a switched-off node) when its tree was readied loads when
/// it first starts instead.
class ModuleMount : public engine::Component, public IRootTransformUser {
public:
    std::string label = "Module Mount";
    std::string m_ID = "Module Mount";
    /// When true, only modules of `mountableTypes` are accepted.
    bool specifyMountableTypes = false;
    std::vector<ModuleType*> mountableTypes;
    std::vector<engine::Ref<engine::Node>> attachmentPoints;
    bool mountFirstAvailableModuleAtStart = true;
    /// The vehicle's root, handed to every candidate. Reset: the topmost ancestor.
    engine::Ref<engine::Node> rootTransform;
    /// Order of this mount on its vehicle.
    int sortingIndex = 0;
    bool loadExistingChildModules = true;
    std::vector<engine::TemplateRef> defaultModuleTemplates;
    bool createDefaultModulesAtStart = true;
    std::vector<MountableModule> mountableModules;
    /// Index of the mounted candidate, -1 for none.
    int mountedModuleIndex = -1;
    OnModuleMountModuleMountedEventHandler onModuleMounted;
    OnModuleMountModuleUnmountedEventHandler onModuleUnmounted;

    const std::string& Label() const { return label; }
    const std::string& ID() const { return m_ID; }
    const std::vector<ModuleType*>& MountableTypes() const { return mountableTypes; }
    const std::vector<engine::Ref<engine::Node>>& AttachmentPoints() const { return attachmentPoints; }
    engine::Node* RootTransform() const { return rootTransform.get(); }
    /// Stores the root, then hands it to every candidate's module.
    void SetRootTransform(engine::Node* root) override;
    int SortingIndex() const { return sortingIndex; }
    const std::vector<engine::TemplateRef>& DefaultModuleTemplates() const { return defaultModuleTemplates; }
    const std::vector<MountableModule>& MountableModules() const { return mountableModules; }
    int MountedModuleIndex() const { return mountedModuleIndex; }

    /// The mounted candidate's module, or nullptr when the mount is empty.
    Skirmish::Module* Module() const;

    /// Adds a candidate: gives it the root, parents it at the mount (local pose zero), switches
    /// its object off and appends it; then mounts it, or tells it it is unmounted. A module of a
    /// type the mount refuses is ignored and nothing is returned.
    std::optional<MountableModule> AddMountableModule(Skirmish::Module* createdModule,
                                                      engine::TemplateRef moduleTemplate,
                                                      bool mountImmediately);
    /// Unmounts the current module (with the mount's onModuleUnmounted), then mounts candidate
    /// `newMountedModuleIndex` (with onModuleMounted). -1 leaves the mount empty; an index out
    /// of range logs a warning and leaves it empty.
    void MountModule(int newMountedModuleIndex);
    /// Mounts this candidate; nothing when it is not one of the mount's.
    void MountModule(const MountableModule& mountableModule);
    /// Mounts the first candidate whose module's Label equals `moduleLabel` exactly; nothing
    /// when none does.
    void MountModule(const std::string& moduleLabel);
    /// With at least two candidates, mounts the next (or previous) one, wrapping around.
    void Cycle(bool forward);
    /// Tells every candidate it is unmounted and forgets them all. Their objects stay as they
    /// are and the mount raises no event.
    void ClearMountableModules();
    /// Drops the candidates copied from `defaultModuleTemplates` (unmounting the one shown) and
    /// destroys their objects; modules placed under the mount stay. For code that fits a fresh
    /// copy with other modules.
    void RemoveDefaultModules();

    /// Sends this mount's module events to `listener`'s two operations from now on, and reports
    /// the module the mount already shows (it mounted it when its tree was readied).
    template <class T>
    void follow(T* listener, void (T::*mounted)(Skirmish::Module*), void (T::*unmounted)(Skirmish::Module*)) {
        onModuleMounted.add(listener, mounted);
        onModuleUnmounted.add(listener, unmounted);
        if (Skirmish::Module* shown = Module()) (listener->*mounted)(shown);
    }
    bool loaded() const { return loaded_; }

    void reset() override;
    void onReady() override;
    void onStart() override;

    static void describe(engine::Schema<ModuleMount>& s);

private:
    bool accepts(const ModuleType* type) const;
    bool holdsObjectOf(const Skirmish::Module& module) const;
    void load();
    void loadChildModules();
    void createDefaultModules();

    bool loaded_ = false;
};

}  // namespace Halden::Skirmish
