#include "combat/Module.h"

#include "combat/IRootTransformUser.h"
#include "combat/ModuleMount.h"
#include "combat/ModuleType.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"

namespace Halden::Skirmish {

void Module::Mount(ModuleMount* moduleMount) {
    onModuleMounted.invoke(moduleMount);
}

void Module::Unmount() {
    onModuleUnmounted.invoke();
}

void Module::SetModuleActivationState(Skirmish::ModuleActivationState state) {
    moduleActivationState = state;
    onModuleActivationStateChanged.invoke(state);
}

void Module::ResetModule() {
    onModuleReset.invoke();
}

void Module::SetRootTransform(engine::Node* root) {
    // A mount hands its root over while loading its candidates, which is before a candidate's
    // own start: collect the users now rather than miss them.
    if (!usersCollected_) collectRootTransformUsers();
    root_ = engine::Ref<engine::Node>(root);
    hasRoot_ = true;
    onSetRootTransform.invoke(root);
    applyRoot();
}

void Module::applyRoot() {
    for (const auto& ref : rootTransformUsers) {
        if (auto* user = dynamic_cast<IRootTransformUser*>(ref.get())) user->SetRootTransform(root_.get());
    }
}

void Module::reset() {
    cachedObject = engine::Ref<engine::Node>(node());
}

void Module::onStart() {
    collectRootTransformUsers();
    // A module authored inactive got its root before it first ran: hand it to what it holds now.
    if (hasRoot_) applyRoot();
}

void Module::collectRootTransformUsers() {
    usersCollected_ = true;
    std::vector<engine::Component*> found;
    node()->getComponentsInChildren(found, true);  // inactive parts too: a candidate waits switched off
    rootTransformUsers.clear();
    for (engine::Component* c : found) {
        if (dynamic_cast<IRootTransformUser*>(c)) rootTransformUsers.emplace_back(c);
    }
}

void Module::describe(engine::Schema<Module>& s) {
    s.field("label", &Module::label)
        .field("description", &Module::description)
        .field("menuSprite", &Module::menuSprite)
        .field("moduleType", &Module::moduleType)
        .field("cachedObject", &Module::cachedObject)
        .field("moduleActivationState", &Module::moduleActivationState)
        .event("onModuleMounted", &Module::onModuleMounted)
        .event("onModuleUnmounted", &Module::onModuleUnmounted)
        .event("onModuleActivationStateChanged", &Module::onModuleActivationStateChanged)
        .event("onModuleReset", &Module::onModuleReset)
        .event("onSetRootTransform", &Module::onSetRootTransform)
        .operation("Unmount", &Module::Unmount)
        .operation("SetModuleActivationState", &Module::SetModuleActivationState)
        .operation("ResetModule", &Module::ResetModule);
}

}  // namespace Halden::Skirmish
