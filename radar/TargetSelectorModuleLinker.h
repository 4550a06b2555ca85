#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {
class Module;
class ModuleMount;
}  // namespace Halden::Skirmish

namespace Halden::Skirmish::Radar {

class TargetSelector;

/// Hands a selector's target to the lockers and leaders of every module mounted on the listed
/// mounts: each gets the current selection at once and every later one.
class TargetSelectorModuleLinker : public engine::Component {
public:
    engine::Ref<TargetSelector> targetSelector;
    std::vector<engine::Ref<ModuleMount>> moduleMounts;

    void OnModuleMounted(Module* module);
    /// The module's lockers and leaders stop following the selector; they keep their target.
    void OnModuleUnmounted(Module* module);
    void onStart() override;

    static void describe(engine::Schema<TargetSelectorModuleLinker>& s);
};

}  // namespace Halden::Skirmish::Radar

namespace Halden::Skirmish {

/// The single-mount linker: only the leader and locker on the mounted module's own object follow
/// the selector, from its next selection change on.
class TargetSelectorModuleLinker : public engine::Component {
public:
    engine::Ref<Radar::TargetSelector> targetSelector;
    engine::Ref<ModuleMount> moduleMount;

    void OnModuleMounted(Module* module);
    void OnModuleUnmounted(Module* module);
    void onStart() override;

    static void describe(engine::Schema<TargetSelectorModuleLinker>& s);
};

}  // namespace Halden::Skirmish
