#pragma once

#include "combat/ModuleManager.h"

namespace Halden::Skirmish {

/// Makes a mounted module's radar signature a child of its vehicle's.
class TrackableModuleLinker : public ModuleManager {
public:
    void OnModuleMounted(Module* module) override;

    static void describe(engine::Schema<TrackableModuleLinker>& s);
};

}  // namespace Halden::Skirmish
