/*
 * Applies the state of one target to a pooled box. The caller pushes selection, view state,
 * distance, size and colour through the setters, requests lock and lead markers, then calls
 * UpdateTargetBox to tell the listeners. Paired object lists are switched in opposition, so one
 * form shows while the other hides. When an optional part is absent, the call that needs it does
 * nothing or returns nullptr.
 */
#include "hud/HUDTargetBox.h"

#include <fmt/format.h>

#include "engine/content/Schema.h"
#include "radar/Trackable.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/HUDDistanceLookup.h"
#include "hud/HUDTargetBoxLeads.h"
#include "hud/HUDTargetBoxLocks.h"
#include "hud/UIColorManager.h"

namespace Halden::Skirmish::Radar {

void HUDTargetBox::reset() {
    rectTransform = node()->getComponent<engine::ui::RectTransform>();
}

void HUDTargetBox::onCreate() {
    // A rect that was already set is kept; the search only fills an empty one.
    if (!rectTransform) rectTransform = node()->getComponent<engine::ui::RectTransform>();
    // The longest 64-bit number takes 20 characters and the suffix 2, so with 24 reserved
    // SetDistance can reuse the buffer without growing it.
    fallbackDistance_.reserve(24);
}

void HUDTargetBox::showAll(std::vector<engine::Ref<engine::Node>>& nodes, bool show) {
    for (auto& n : nodes) {
        // Empty entries are skipped, and nodes already in the wanted state are left alone, so
        // repeated calls with the same value switch nothing.
        if (n && n->activeSelf() != show) n->setActive(show);
    }
}

void HUDTargetBox::SetIsSelectedTarget(bool selected) {
    showAll(selectedUIObjects, selected);
    showAll(unselectedUIObjects, !selected);
}

void HUDTargetBox::SetColor(const glm::vec4& color) {
    if (targetBoxColorManager) targetBoxColorManager->SetColor(color);
}

void HUDTargetBox::SetSize(const glm::vec2& size) {
    if (!resizeToTarget || !rectTransform) return;
    // The minimum applies to each axis before the margin is added: with the defaults, a 20 by 50
    // target becomes 30 by 50, then 45 by 65.
    rectTransform->sizeDelta = glm::max(size, minSize) + sizeMargin;
}

void HUDTargetBox::SetIsInView(bool inView) {
    showAll(onScreenUIObjects, inView);
    showAll(offScreenUIObjects, !inView);
}

void HUDTargetBox::SetDistance(float metres) {
    if (!distanceText) return;
    if (HUDDistanceLookup::Instance) {
        const std::string& label = HUDDistanceLookup::Lookup(metres);
        if (distanceText->text != label) distanceText->text.assign(label);
        return;
    }
    fallbackDistance_.clear();
    // The cast drops the fraction, so 1234.9 reads as 1234 M. The text is then assigned only if it
    // differs.
    fmt::format_to(std::back_inserter(fallbackDistance_), "{} M", static_cast<long long>(metres));
    if (distanceText->text != fallbackDistance_) distanceText->text.assign(fallbackDistance_);
}

HUDTargetBox_LeadTargetBoxController* HUDTargetBox::GetLeadTargetBox() {
    return leadTargetBoxesController ? leadTargetBoxesController->GetLeadTargetBox() : nullptr;
}

void HUDTargetBox::AddLock(TargetLocker* locker) {
    if (locksController) locksController->AddLock(locker);
}

void HUDTargetBox::UpdateTargetBox(Trackable* target) {
    onTargetBoxUpdated.invoke(target);
}

void HUDTargetBox::describe(engine::Schema<HUDTargetBox>& s) {
    s.field("rectTransform", &HUDTargetBox::rectTransform)
        .field("locksController", &HUDTargetBox::locksController)
        .field("leadTargetBoxesController", &HUDTargetBox::leadTargetBoxesController)
        .field("distanceText", &HUDTargetBox::distanceText)
        .field("targetBoxColorManager", &HUDTargetBox::targetBoxColorManager)
        .field("onScreenUIObjects", &HUDTargetBox::onScreenUIObjects)
        .field("offScreenUIObjects", &HUDTargetBox::offScreenUIObjects)
        .field("selectedUIObjects", &HUDTargetBox::selectedUIObjects)
        .field("unselectedUIObjects", &HUDTargetBox::unselectedUIObjects)
        .field("resizeToTarget", &HUDTargetBox::resizeToTarget)
        .field("minSize", &HUDTargetBox::minSize)
        .field("sizeMargin", &HUDTargetBox::sizeMargin)
        .event("onTargetBoxUpdated", &HUDTargetBox::onTargetBoxUpdated);
}

}  // namespace Halden::Skirmish::Radar
