/*
 * Fills the damage diagram from a selected target. A selection change arrives as a Trackable, is
 * filtered by type and resolved to a Health, and the Health overload then pairs the target's parts
 * with display items by damageable id. After that the items follow their parts themselves, and
 * update only asks each one to refresh. Items must be collected in onCreate before a target is
 * set, because the pairing walks that list.
 */
#include "mission/HUDMechDamage.h"

#include <algorithm>

#include "combat/Damageable.h"
#include "combat/Health.h"
#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "mission/HUDDisplayedDamageable.h"
#include "radar/TargetSelector.h"
#include "radar/Trackable.h"

using Halden::Skirmish::Health;
using Halden::Skirmish::Radar::Trackable;

void HUDMechDamage::SetTarget(Trackable* t) {
    if (!t) {
        SetTarget(static_cast<Health*>(nullptr));
        return;
    }
    // The filter returns before anything is touched, so selecting an undisplayable type keeps the
    // previous target on show. Clearing the selection does not pass through it.
    if (defineDisplayableTypes && std::find(displayableTypes.begin(), displayableTypes.end(),
                                            t->trackableType) == displayableTypes.end())
        return;
    // Health is looked up on the root transform if the trackable names one, otherwise on its own
    // node. A root without Health yields null, which hides the diagram.
    engine::Node* root = t->RootTransform() ? t->RootTransform() : t->node();
    SetTarget(root->getComponent<Health>());
}

void HUDMechDamage::SetTarget(Health* h) {
    // Every item lets go of the old target first, so one with no matching part on the new target
    // no longer reacts to hits on the old one.
    for (auto& item : damageableDisplayItems) {
        if (item) item->Disconnect();
    }
    targetHealth = h;
    if (!h) {
        if (visualElementsParent) visualElementsParent->setActive(false);
        return;
    }
    if (visualElementsParent) visualElementsParent->setActive(true);
    for (const auto& part : h->Damageables()) {
        if (!part) continue;
        // No break after a match: several items naming the same id all connect to that part.
        for (auto& item : damageableDisplayItems) {
            if (item && item->damageableID == part->damageableID) item->Connect(part.get());
        }
    }
}

void HUDMechDamage::onCreate() {
    if (damageableDisplayItems.empty()) {
        std::vector<HUDDisplayedDamageable*> found;
        node()->getComponentsInChildren(found, true);
        damageableDisplayItems.assign(found.begin(), found.end());
    }
    // The cast picks the Trackable overload, since the name SetTarget alone is ambiguous.
    if (targetSelector)
        targetSelector->onSelectedTargetChanged.add(
            this, static_cast<void (HUDMechDamage::*)(Trackable*)>(&HUDMechDamage::SetTarget));
}

// Runs through the Health overload, so the displayable type filter does not apply to the starting
// target.
void HUDMechDamage::onStart() {
    if (startingTargetHealth) SetTarget(startingTargetHealth.get());
}

void HUDMechDamage::update() {
    for (auto& item : damageableDisplayItems) {
        if (item) item->Refresh();
    }
}

void HUDMechDamage::describe(engine::Schema<HUDMechDamage>& s) {
    s.field("startingTargetHealth", &HUDMechDamage::startingTargetHealth)
        .field("targetHealth", &HUDMechDamage::targetHealth)
        .field("defineDisplayableTypes", &HUDMechDamage::defineDisplayableTypes)
        .field("displayableTypes", &HUDMechDamage::displayableTypes)
        .field("visualElementsParent", &HUDMechDamage::visualElementsParent)
        .field("damageableDisplayItems", &HUDMechDamage::damageableDisplayItems)
        .field("targetSelector", &HUDMechDamage::targetSelector);
}
