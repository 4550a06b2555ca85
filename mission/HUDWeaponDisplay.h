#pragma once
#include <vector>

#include "combat/ModuleManager.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
}
namespace Halden::Skirmish {
class Module;
class ModuleType;
}  // namespace Halden::Skirmish

class CooldownTimer;
class HUDWeaponItem;

/// A listed weapon: its module, its cooldown (when it has one) and its row.
struct DisplayedModule {
    engine::Ref<Halden::Skirmish::Module> module;
    engine::Ref<CooldownTimer> cooldownTimer;
    engine::Ref<HUDWeaponItem> displayItem;
    engine::Connection cooldownConnection;
};

/// The weapon list: a row per mounted module of the listed types, in the order of that list,
/// with the module's label and a cooldown bar driven by its cooldown timer.
class HUDWeaponDisplay : public Halden::Skirmish::ModuleManager {
public:
    engine::TemplateRef itemTemplate;
    engine::Ref<engine::Node> itemParent;
    std::vector<Halden::Skirmish::ModuleType*> displayedModuleTypes;
    std::vector<DisplayedModule> displayedModules;

    void OnModuleMounted(Halden::Skirmish::Module* m) override;
    void OnModuleUnmounted(Halden::Skirmish::Module* m) override;
    /// Regroups the rows by the type list (stable within a type) and orders the siblings so.
    void OrderItems();

    void onDestroy() override;
    static void describe(engine::Schema<HUDWeaponDisplay>& s);

private:
    HUDWeaponItem* TakeItem();
    int TypeRank(const Halden::Skirmish::Module* m) const;
};
