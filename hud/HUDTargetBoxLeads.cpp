/*
 * Hands out the lead markers of one target box and draws the line from the box centre to each. In
 * a frame, update first hides the markers and rewinds the index; after that GetLeadTargetBox shows
 * and returns the next one, the caller positions it, and UpdateLeadTargetBox fits the line to that
 * position. A marker requested before update in the same frame would be hidden again.
 */
#include "hud/HUDTargetBoxLeads.h"

#include <cmath>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Halden::Skirmish {

void HUDTargetBox_LeadTargetBoxController::Activate() {
    if (box) box->node()->setActive(true);
    if (line) line->node()->setActive(true);
}

void HUDTargetBox_LeadTargetBoxController::Deactivate() {
    if (box) box->node()->setActive(false);
    if (line) line->node()->setActive(false);
}

void HUDTargetBox_LeadTargetBoxController::UpdateLeadTargetBox() {
    if (!box || !line) return;
    auto* marker = box->rectTransform();
    auto* bar = line->rectTransform();
    if (!marker || !bar) return;
    const glm::vec2 toMarker = marker->anchoredPosition;
    // The line is centred halfway to the marker, and doubling that half gives its length: a marker
    // at (30, 40) puts the line at (15, 20) with length 50 and an angle of about 53 degrees.
    bar->anchoredPosition = 0.5f * toMarker;
    bar->sizeDelta.x = 2.0f * glm::length(bar->anchoredPosition);
    // The line's long (x) axis points from the box centre to the marker.
    const float angle =
        glm::length(toMarker) < 0.0001f ? 0.0f : glm::degrees(std::atan2(toMarker.y, toMarker.x));
    line->node()->setLocalEulerAngles(glm::vec3(0.0f, 0.0f, angle));
}

void HUDTargetBox_LeadTargetBoxController::describe(engine::Schema<HUDTargetBox_LeadTargetBoxController>& s) {
    s.field("box", &HUDTargetBox_LeadTargetBoxController::box)
        .field("line", &HUDTargetBox_LeadTargetBoxController::line);
}

}  // namespace Halden::Skirmish

namespace Halden::Skirmish::Radar {

HUDTargetBox_LeadTargetBoxController* HUDTargetBox_LeadTargetBoxesController::GetLeadTargetBox() {
    // The index advances on every call, even past the end or onto an empty entry, so callers must
    // test the result for nullptr.
    ++lastUsedIndex;
    if (lastUsedIndex >= static_cast<int>(leadTargetBoxes.size())) return nullptr;
    HUDTargetBox_LeadTargetBoxController* c = leadTargetBoxes[static_cast<std::size_t>(lastUsedIndex)].get();
    if (c) c->Activate();
    return c;
}

void HUDTargetBox_LeadTargetBoxesController::ResetLeads() {
    for (auto& c : leadTargetBoxes) {
        if (c) c->Deactivate();
    }
    // One before the first entry, because GetLeadTargetBox increments before it reads.
    lastUsedIndex = -1;
}

void HUDTargetBox_LeadTargetBoxesController::onEnable() {
    ResetLeads();
}

void HUDTargetBox_LeadTargetBoxesController::update() {
    ResetLeads();
}

void HUDTargetBox_LeadTargetBoxesController::describe(
    engine::Schema<HUDTargetBox_LeadTargetBoxesController>& s) {
    s.field("leadTargetBoxes", &HUDTargetBox_LeadTargetBoxesController::leadTargetBoxes);
}

}  // namespace Halden::Skirmish::Radar
