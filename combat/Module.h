#pragma once

#include <string>
#include <vector>

#include "combat/ModuleActivationState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class ModuleMount;
class ModuleType;

using OnModuleMountedEventHandler = engine::Event<ModuleMount*>;
using OnModuleUnmountedEventHandler = engine::Event<>;
using OnModuleActivationStateChangedEventHandler = engine::Event<ModuleActivationState>;
using OnModuleResetEventHandler = engine::Event<>;
using OnSetRootTransformEventHandler = engine::Event<engine::Node*>;

/// The component on a module's root object: a weapon, launcher, shield or radar piece that a
/// mount can show. It is told when it is mounted and unmounted, and hands the vehicle's root on
/// to every root user in its subtree.
class Module : public engine::Component {
public:
    std::string label = "Module";
    std::string description = "Module.";
    /// Content path of the menu icon.
    std::string menuSprite;
    Skirmish::ModuleType* moduleType = nullptr;
    /// The module's own object; a mount uses it to recognise a module it already holds.
    engine::Ref<engine::Node> cachedObject;
    Skirmish::ModuleActivationState moduleActivationState = Skirmish::ModuleActivationState::Activated;
    OnModuleMountedEventHandler onModuleMounted;
    OnModuleUnmountedEventHandler onModuleUnmounted;
    OnModuleActivationStateChangedEventHandler onModuleActivationStateChanged;
    OnModuleResetEventHandler onModuleReset;
    OnSetRootTransformEventHandler onSetRootTransform;
    /// Components of the subtree implementing IRootTransformUser, collected when the module
    /// starts (or when it is first given a root, if that comes earlier).
    std::vector<engine::Ref<engine::Component>> rootTransformUsers;

    const std::string& Label() const { return label; }
    const std::string& Description() const { return description; }
    const std::string& MenuSprite() const { return menuSprite; }
    Skirmish::ModuleType* ModuleType() const { return moduleType; }
    engine::Node* CachedObject() const { return cachedObject.get(); }
    Skirmish::ModuleActivationState ModuleActivationState() const { return moduleActivationState; }

    /// Raises onModuleMounted(moduleMount).
    virtual void Mount(ModuleMount* moduleMount);
    /// Raises onModuleUnmounted.
    virtual void Unmount();
    /// Stores the state, then raises onModuleActivationStateChanged (also when unchanged).
    virtual void SetModuleActivationState(Skirmish::ModuleActivationState state);
    /// Raises onModuleReset.
    virtual void ResetModule();
    /// Raises onSetRootTransform(root), then gives `root` to every root user, in list order.
    virtual void SetRootTransform(engine::Node* root);

    /// cachedObject := the module's own node.
    void reset() override;
    void onStart() override;

    static void describe(engine::Schema<Module>& s);

private:
    void applyRoot();
    engine::Ref<engine::Node> root_;
    bool hasRoot_ = false;
    void collectRootTransformUsers();
    bool usersCollected_ = false;
};

}  // namespace Halden::Skirmish
