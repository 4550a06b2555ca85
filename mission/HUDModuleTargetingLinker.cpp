/*
 * Routes the lockers and leaders of mounted modules to the HUD. At start it follows each listed
 * mount with a pair of callbacks; the mounted one adds what forEachLockerAndLeader finds on the
 * module, and the unmounted one removes the same set. The two callbacks must stay mirror images,
 * or the HUD would keep entries for modules that are gone.
 */
#include "mission/HUDModuleTargetingLinker.h"

#include "combat/Module.h"
#include "combat/ModuleMount.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "hud/HUDRadar.h"
#include "hud/HUDTargetBoxes.h"
#include "radar/ModuleTargeting.h"

using Halden::Skirmish::Module;
using Halden::Skirmish::Radar::forEachLockerAndLeader;
using Halden::Skirmish::Radar::TargetLeader;
using Halden::Skirmish::Radar::TargetLocker;

void HUDModuleTargetingLinker::onStart() {
    for (auto& mount : moduleMounts) {
        // Empty slots in the mount list are skipped.
        if (mount)
            mount->follow(this, &HUDModuleTargetingLinker::OnModuleMounted,
                          &HUDModuleTargetingLinker::OnModuleUnmounted);
    }
}

void HUDModuleTargetingLinker::OnModuleMounted(Module* module) {
    if (!module) return;
    forEachLockerAndLeader(
        *module,
        [this](TargetLocker* l) {
            // Target boxes and radar are each optional, so a HUD with only one of them still gets
            // its lockers.
            if (hudTargetBoxes) hudTargetBoxes->AddTargetLocker(l);
            if (hudRadar) hudRadar->AddTargetLocker(l);
        },
        [this](TargetLeader* l) {
            // Leaders go to the target boxes only; the radar is given lockers alone.
            if (hudTargetBoxes) hudTargetBoxes->AddTargetLeader(l);
        });
}

// Walks the module again to find what to remove, as the linker keeps no record of what it added.
void HUDModuleTargetingLinker::OnModuleUnmounted(Module* module) {
    if (!module) return;
    forEachLockerAndLeader(
        *module,
        [this](TargetLocker* l) {
            if (hudTargetBoxes) hudTargetBoxes->RemoveTargetLocker(l);
            if (hudRadar) hudRadar->RemoveTargetLocker(l);
        },
        [this](TargetLeader* l) {
            if (hudTargetBoxes) hudTargetBoxes->RemoveTargetLeader(l);
        });
}

void HUDModuleTargetingLinker::describe(engine::Schema<HUDModuleTargetingLinker>& s) {
    s.field("moduleMounts", &HUDModuleTargetingLinker::moduleMounts)
        .field("hudTargetBoxes", &HUDModuleTargetingLinker::hudTargetBoxes)
        .field("hudRadar", &HUDModuleTargetingLinker::hudRadar);
}
