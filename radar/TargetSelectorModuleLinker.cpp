#include "radar/TargetSelectorModuleLinker.h"

#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "radar/TargetLeader.h"
#include "radar/TargetLocker.h"
#include "radar/TargetSelector.h"

namespace Halden::Skirmish::Radar {
namespace {

template <class Fn>
void forEachFollower(Module* module, Fn&& fn) {
    std::vector<TargetLocker*> lockers;
    module->node()->getComponentsInChildren(lockers, true);
    for (TargetLocker* l : lockers)
        fn(static_cast<TargetLocker*>(l), static_cast<TargetLeader*>(nullptr));
    std::vector<TargetLeader*> leaders;
    module->node()->getComponentsInChildren(leaders, true);
    for (TargetLeader* l : leaders)
        fn(static_cast<TargetLocker*>(nullptr), l);
}

}  // namespace

void TargetSelectorModuleLinker::onStart() {
    for (auto& mount : moduleMounts) {
        if (!mount) continue;
        mount->onModuleMounted.add(this, &TargetSelectorModuleLinker::OnModuleMounted);
        mount->onModuleUnmounted.add(this, &TargetSelectorModuleLinker::OnModuleUnmounted);
    }
}

void TargetSelectorModuleLinker::OnModuleMounted(Module* module) {
    TargetSelector* selector = targetSelector.get();
    if (!selector || !module) return;
    forEachFollower(module, [selector](TargetLocker* locker, TargetLeader* leader) {
        if (locker) {
            locker->SetTarget(selector->SelectedTarget());
            selector->onSelectedTargetChanged.add(locker, &TargetLocker::SetTarget);
        } else if (leader) {
            leader->SetTarget(selector->SelectedTarget());
            selector->onSelectedTargetChanged.add(leader, &TargetLeader::SetTarget);
        }
    });
}

void TargetSelectorModuleLinker::OnModuleUnmounted(Module* module) {
    TargetSelector* selector = targetSelector.get();
    if (!selector || !module) return;
    forEachFollower(module, [selector](TargetLocker* locker, TargetLeader* leader) {
        if (locker) {
            selector->onSelectedTargetChanged.remove(locker, &TargetLocker::SetTarget);
        } else {
            selector->onSelectedTargetChanged.remove(leader, &TargetLeader::SetTarget);
        }
    });
}

void TargetSelectorModuleLinker::describe(engine::Schema<TargetSelectorModuleLinker>& s) {
    s.field("targetSelector", &TargetSelectorModuleLinker::targetSelector)
        .field("moduleMounts", &TargetSelectorModuleLinker::moduleMounts);
}

}  // namespace Halden::Skirmish::Radar

namespace Halden::Skirmish {

void TargetSelectorModuleLinker::onStart() {
    if (ModuleMount* mount = moduleMount.get()) {
        mount->onModuleMounted.add(this, &TargetSelectorModuleLinker::OnModuleMounted);
        mount->onModuleUnmounted.add(this, &TargetSelectorModuleLinker::OnModuleUnmounted);
    }
}

void TargetSelectorModuleLinker::OnModuleMounted(Module* module) {
    Radar::TargetSelector* selector = targetSelector.get();
    if (!selector || !module) return;
    if (auto* leader = module->node()->getComponent<Radar::TargetLeader>())
        selector->onSelectedTargetChanged.add(leader, &Radar::TargetLeader::SetTarget);
    if (auto* locker = module->node()->getComponent<Radar::TargetLocker>())
        selector->onSelectedTargetChanged.add(locker, &Radar::TargetLocker::SetTarget);
}

void TargetSelectorModuleLinker::OnModuleUnmounted(Module* module) {
    Radar::TargetSelector* selector = targetSelector.get();
    if (!selector || !module) return;
    if (auto* leader = module->node()->getComponent<Radar::TargetLeader>())
        selector->onSelectedTargetChanged.remove(leader, &Radar::TargetLeader::SetTarget);
    if (auto* locker = module->node()->getComponent<Radar::TargetLocker>())
        selector->onSelectedTargetChanged.remove(locker, &Radar::TargetLocker::SetTarget);
}

void TargetSelectorModuleLinker::describe(engine::Schema<TargetSelectorModuleLinker>& s) {
    s.field("targetSelector", &TargetSelectorModuleLinker::targetSelector)
        .field("moduleMount", &TargetSelectorModuleLinker::moduleMount);
}

}  // namespace Halden::Skirmish
