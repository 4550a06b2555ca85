#include "mission/HUDModuleTargetingLinker.h"

#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "hud/HUDRadar.h"
#include "hud/HUDTargetBoxes.h"
#include "radar/TargetLeader.h"
#include "radar/TargetLocker.h"

using Halden::Skirmish::Module;
using Halden::Skirmish::ModuleMount;
using Halden::Skirmish::Radar::TargetLeader;
using Halden::Skirmish::Radar::TargetLocker;

namespace {

/// Calls the two functions for every target leader and locker in a module's subtree.
template <class OnLeader, class OnLocker>
void forEachAimingPart(Module& module, OnLeader&& onLeader, OnLocker&& onLocker) {
    std::vector<TargetLeader*> leaders;
    module.node()->getComponentsInChildren(leaders, true);
    for (TargetLeader* l : leaders)
        onLeader(l);
    std::vector<TargetLocker*> lockers;
    module.node()->getComponentsInChildren(lockers, true);
    for (TargetLocker* l : lockers)
        onLocker(l);
}

}  // namespace

void HUDModuleTargetingLinker::onStart() {
    for (auto& mount : moduleMounts) {
        if (!mount) continue;
        mount->onModuleMounted.add(this, &HUDModuleTargetingLinker::OnModuleMounted);
        mount->onModuleUnmounted.add(this, &HUDModuleTargetingLinker::OnModuleUnmounted);
        // A mount may have shown its module before this linker started listening.
        mount->ensureLoaded();
        if (Module* shown = mount->Module()) OnModuleMounted(shown);
    }
}

void HUDModuleTargetingLinker::OnModuleMounted(Module* module) {
    if (!module) return;
    forEachAimingPart(
        *module,
        [this](TargetLeader* l) {
            if (hudTargetBoxes) hudTargetBoxes->AddTargetLeader(l);
        },
        [this](TargetLocker* l) {
            if (hudTargetBoxes) hudTargetBoxes->AddTargetLocker(l);
            if (hudRadar) hudRadar->AddTargetLocker(l);
        });
}

void HUDModuleTargetingLinker::OnModuleUnmounted(Module* module) {
    if (!module) return;
    forEachAimingPart(
        *module,
        [this](TargetLeader* l) {
            if (hudTargetBoxes) hudTargetBoxes->RemoveTargetLeader(l);
        },
        [this](TargetLocker* l) {
            if (hudTargetBoxes) hudTargetBoxes->RemoveTargetLocker(l);
            if (hudRadar) hudRadar->RemoveTargetLocker(l);
        });
}

void HUDModuleTargetingLinker::describe(engine::Schema<HUDModuleTargetingLinker>& s) {
    s.field("moduleMounts", &HUDModuleTargetingLinker::moduleMounts)
        .field("hudTargetBoxes", &HUDModuleTargetingLinker::hudTargetBoxes)
        .field("hudRadar", &HUDModuleTargetingLinker::hudRadar);
}
