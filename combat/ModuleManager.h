#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class Module;
class ModuleMount;

/// Base of every component that needs to know which modules a vehicle shows right now (health,
/// triggerables, radar, weapon displays). It listens to every mount of its subtree and is told
/// whenever a module is mounted or unmounted; the vehicle adds and removes mounts and activates
/// the managers while it has occupants.
class ModuleManager : public engine::Component {
public:
    /// When true, modules already in the subtree at start are reported as mounted (modules that
    /// are part of the vehicle itself count as mounted).
    bool loadUnmountedModules = true;

    /// Start (first frame): listens to each active mount below (loaded since its tree was readied)
    /// and reports the module it shows, then reports the other modules of the active subtree when
    /// asked to. Each module is reported once.
    void onStart() override;
    /// Reports the mount's module as mounted (if it shows one), then listens to the mount.
    virtual void OnModuleMountAdded(ModuleMount* moduleMount);
    /// Reports the mount's module as unmounted (if it shows one), then stops listening.
    virtual void OnModuleMountRemoved(ModuleMount* moduleMount);
    /// A module was mounted on one of the mounts (or was found at start). Base: nothing.
    virtual void OnModuleMounted(Module* module);
    /// A module was unmounted from one of the mounts. Base: nothing.
    virtual void OnModuleUnmounted(Module* module);
    /// The vehicle got its first occupant (again). Base: nothing.
    virtual void ActivateModuleManager();
    /// The vehicle's last occupant left. Base: nothing.
    virtual void DeactivateModuleManager();

    static void describe(engine::Schema<ModuleManager>& s);

private:
    /// Relays a mounted module to OnModuleMounted once (a module found at start and reported
    /// by its mount is one module).
    void heardMounted(Module* module);
    void heardUnmounted(Module* module);
    void listenTo(ModuleMount& mount);
    void stopListeningTo(ModuleMount& mount);

    std::vector<engine::ObjectId> reported_;  // modules reported mounted and not since unmounted
};

}  // namespace Halden::Skirmish
