#pragma once

#include "engine/content/TemplateRef.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

class Module;

/// One candidate of a mount: the live module and the template it was copied from (none for a
/// module that was placed under the mount rather than copied).
struct MountableModule {
    engine::TemplateRef moduleTemplate;
    engine::Ref<Module> createdModule;

    MountableModule() = default;
    MountableModule(engine::TemplateRef tmpl, Module* created);

    friend bool operator==(const MountableModule& a, const MountableModule& b) {
        return a.moduleTemplate == b.moduleTemplate && a.createdModule == b.createdModule;
    }

    static void describe(engine::Schema<MountableModule>& s);
};

}  // namespace Halden::Skirmish
