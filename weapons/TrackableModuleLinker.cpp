/*
 * Reacts to a module being mounted by joining its trackable to the one on this object.
 */
#include "weapons/TrackableModuleLinker.h"

#include "combat/Module.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "radar/Trackable.h"

namespace Halden::Skirmish {

void TrackableModuleLinker::OnModuleMounted(Module* module) {
    if (!module) return;
    auto* child = module->node()->getComponent<Radar::Trackable>();
    auto* own = node()->getComponent<Radar::Trackable>();
    // Both sides are optional; a module or vehicle without a trackable simply stays unlinked.
    if (child && own) own->AddChildTrackable(child);
}

void TrackableModuleLinker::describe(engine::Schema<TrackableModuleLinker>& s) {
    s.base<ModuleManager>();
}

}  // namespace Halden::Skirmish
