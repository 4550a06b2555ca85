/*
 * Keeps a column of weapon rows in step with the modules mounted on a vehicle. Mounting a module
 * of a listed type takes a row from the pool, or instantiates one, links it to the module's
 * cooldown timer if it has one, and sorts the column. Unmounting cuts that link and hides the row.
 * The displayedModules records tie each module to its row and connection, and their order is the
 * order on screen.
 */
#include "mission/HUDWeaponDisplay.h"

#include <algorithm>

#include "combat/Module.h"
#include "combat/ModuleType.h"
#include "combat/pooling/PoolManager.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "mission/CooldownTimer.h"
#include "mission/HUDWeaponItem.h"
#include "mission/UIFillBarController.h"

using Halden::Skirmish::Module;

// The position in displayedModuleTypes serves both as filter and as sort key: the first listed
// type ranks 0, the second 1, and an unlisted one -1, which keeps the module off the display.
int HUDWeaponDisplay::TypeRank(const Module* m) const {
    auto it =
        std::find(displayedModuleTypes.begin(), displayedModuleTypes.end(), m ? m->moduleType : nullptr);
    return it == displayedModuleTypes.end() ? -1 : static_cast<int>(it - displayedModuleTypes.begin());
}

HUDWeaponItem* HUDWeaponDisplay::TakeItem() {
    if (!itemTemplate) return nullptr;
    engine::Node* parent = itemParent ? itemParent.get() : node();
    engine::Node* copy = nullptr;
    if (auto* pools = runtime()->singleIfAny<Halden::Pooling::PoolManager>()) {
        copy = pools->Get(itemTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
    } else {
        copy = engine::instantiate(itemTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
    }
    if (!copy) return nullptr;
    if (copy->parent() != parent) copy->setParent(parent, false);
    // A pooled copy may carry the placement of an earlier use, so position, rotation and scale are
    // reset, and it is activated because unmounting leaves rows inactive.
    copy->setLocalPosition(glm::vec3(0.0f));
    copy->setLocalRotation(glm::quat(1, 0, 0, 0));
    copy->setLocalScale(glm::vec3(1.0f));
    copy->setActive(true);
    return copy->getComponent<HUDWeaponItem>();
}

void HUDWeaponDisplay::OnModuleMounted(Module* m) {
    // The base class is told first, for modules that get no row as well.
    ModuleManager::OnModuleMounted(m);
    if (!m || TypeRank(m) < 0) return;
    HUDWeaponItem* item = TakeItem();
    if (!item) return;
    DisplayedModule record;
    record.module = m;
    record.displayItem = item;
    item->SetLabel(m->label);
    // The bar starts hidden, since a reused row may have shown one, and reappears only for a
    // module with a timer.
    if (item->cooldownBar) item->cooldownBar->Hide();
    if (auto* timer = m->node()->getComponentInChildren<CooldownTimer>(true)) {
        record.cooldownTimer = timer;
        if (item->cooldownBar) item->cooldownBar->Show();
        // The handler holds a Ref and tests it on each call, rather than relying on a raw row
        // pointer.
        engine::Ref<HUDWeaponItem> itemRef(item);
        record.cooldownConnection = timer->onCooldownValueChanged.connect(
            [itemRef](float v) {
                if (itemRef) itemRef->SetCooldownBarValue(v);
            },
            item->id());
    }
    displayedModules.push_back(std::move(record));
    OrderItems();
}

void HUDWeaponDisplay::OnModuleUnmounted(Module* m) {
    ModuleManager::OnModuleUnmounted(m);
    auto it = std::find_if(displayedModules.begin(), displayedModules.end(),
                           [&](const DisplayedModule& r) { return r.module.get() == m; });
    if (it == displayedModules.end()) return;
    // Cut before the row is given up: the old module's timer could otherwise go on moving the bar
    // of a row reused for another module.
    if (it->cooldownTimer) it->cooldownConnection.disconnect();
    if (it->displayItem) it->displayItem->node()->setActive(false);
    displayedModules.erase(it);
}

void HUDWeaponDisplay::OrderItems() {
    // A stable sort keeps modules of equal rank in their existing order, so ranks 1, 0, 1 become
    // 0, 1, 1 with the two 1s unswapped.
    std::stable_sort(displayedModules.begin(), displayedModules.end(),
                     [&](const DisplayedModule& a, const DisplayedModule& b) {
                         return TypeRank(a.module.get()) < TypeRank(b.module.get());
                     });
    // Row i lies i row heights below the top: with a height of 40, row 2 is at y = -80.
    for (std::size_t i = 0; i < displayedModules.size(); ++i) {
        auto* item = displayedModules[i].displayItem.get();
        if (!item) continue;
        item->node()->setSiblingIndex(static_cast<int>(i));
        // The UI has no layout groups: rows stack downwards from the parent's top by their height.
        if (auto* rt = item->node()->getComponent<engine::ui::RectTransform>())
            rt->anchoredPosition.y = -static_cast<float>(i) * rt->sizeDelta.y;
    }
}

void HUDWeaponDisplay::onDestroy() {
    // The timers belong to the modules, which may outlast this display, so their connections are
    // ended here.
    for (auto& r : displayedModules)
        r.cooldownConnection.disconnect();
}

void HUDWeaponDisplay::describe(engine::Schema<HUDWeaponDisplay>& s) {
    s.base<ModuleManager>()
        .field("itemTemplate", &HUDWeaponDisplay::itemTemplate)
        .field("itemParent", &HUDWeaponDisplay::itemParent)
        .field("displayedModuleTypes", &HUDWeaponDisplay::displayedModuleTypes);
}
