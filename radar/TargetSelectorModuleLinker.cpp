/*
 * Two linkers with the same name, one per namespace, keep target lockers and leaders subscribed to
 * a selector's onSelectedTargetChanged while their module is mounted. On start each one follows
 * its mounts; the mounted handler adds the subscriptions and the unmounted handler removes the
 * same object-and-method pairs. The Radar version serves a list of mounts and also hands over the
 * current selection at once, while the other serves one mount and looks only at the module's own
 * object. The links live in the selector's event, so nothing is recorded here about which modules
 * are linked.
 */
#include "radar/TargetSelectorModuleLinker.h"

#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "radar/ModuleTargeting.h"
#include "radar/TargetLeader.h"
#include "radar/TargetLocker.h"
#include "radar/TargetSelector.h"

namespace Halden::Skirmish::Radar {

void TargetSelectorModuleLinker::onStart() {
    for (auto& mount : moduleMounts) {
        // An entry may be empty, so each one is tested before use.
        if (mount)
            mount->follow(this, &TargetSelectorModuleLinker::OnModuleMounted,
                          &TargetSelectorModuleLinker::OnModuleUnmounted);
    }
}

void TargetSelectorModuleLinker::OnModuleMounted(Module* module) {
    TargetSelector* selector = targetSelector.get();
    if (!selector || !module) return;
    forEachLockerAndLeader(
        *module,
        [selector](TargetLocker* locker) {
            // The subscription brings only later selections, so the present one, possibly null, is
            // handed over first.
            locker->SetTarget(selector->SelectedTarget());
            selector->onSelectedTargetChanged.add(locker, &TargetLocker::SetTarget);
        },
        [selector](TargetLeader* leader) {
            leader->SetTarget(selector->SelectedTarget());
            selector->onSelectedTargetChanged.add(leader, &TargetLeader::SetTarget);
        });
}

// Finds the lockers and leaders by walking the module again; the method pointers must be the ones
// that were added.
void TargetSelectorModuleLinker::OnModuleUnmounted(Module* module) {
    TargetSelector* selector = targetSelector.get();
    if (!selector || !module) return;
    forEachLockerAndLeader(
        *module,
        [selector](TargetLocker* locker) {
            selector->onSelectedTargetChanged.remove(locker, &TargetLocker::SetTarget);
        },
        [selector](TargetLeader* leader) {
            selector->onSelectedTargetChanged.remove(leader, &TargetLeader::SetTarget);
        });
}

void TargetSelectorModuleLinker::describe(engine::Schema<TargetSelectorModuleLinker>& s) {
    s.field("targetSelector", &TargetSelectorModuleLinker::targetSelector)
        .field("moduleMounts", &TargetSelectorModuleLinker::moduleMounts);
}

}  // namespace Halden::Skirmish::Radar

namespace Halden::Skirmish {

void TargetSelectorModuleLinker::onStart() {
    if (ModuleMount* mount = moduleMount.get())
        mount->follow(this, &TargetSelectorModuleLinker::OnModuleMounted,
                      &TargetSelectorModuleLinker::OnModuleUnmounted);
}

// Only subscribes: a leader or locker keeps whatever target it had until the selector's event next
// fires.
void TargetSelectorModuleLinker::OnModuleMounted(Module* module) {
    Radar::TargetSelector* selector = targetSelector.get();
    if (!selector || !module) return;
    if (auto* leader = module->node()->getComponent<Radar::TargetLeader>())
        selector->onSelectedTargetChanged.add(leader, &Radar::TargetLeader::SetTarget);
    if (auto* locker = module->node()->getComponent<Radar::TargetLocker>())
        selector->onSelectedTargetChanged.add(locker, &Radar::TargetLocker::SetTarget);
}

// Undoes the mounting handler pair by pair, without clearing the targets already set.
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
