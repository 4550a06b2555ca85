/*
 * Keeps one radar mark's position, colour, selection marks, and the leg and foot that tie it to
 * the scope plane. Position is split: x and y live in the rect's anchoredPosition, depth in the
 * node's local z. UpdateRadarWidget reads that depth back, so it has to run after
 * SetLocalPosition, or the leg and foot keep the previous height.
 */
#include "hud/HUDRadarWidget.h"

#include <cmath>

#include "engine/content/Schema.h"
#include "radar/Trackable.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "hud/UIColorManager.h"

namespace Halden::Skirmish::Radar {

// Records once which parts exist; a foot or leg assigned later is ignored, because the other
// methods test these flags first.
void HUDRadarWidget::onCreate() {
    hasFoot = static_cast<bool>(foot);
    hasLeg = static_cast<bool>(leg);
}

void HUDRadarWidget::SetColor(const glm::vec4& color) {
    if (colorManager) colorManager->SetColor(color);
}

void HUDRadarWidget::SetSelected(bool selected) {
    for (auto& r : selectedUIObjects) {
        if (r && r->node()->activeSelf() != selected) r->node()->setActive(selected);
    }
}

void HUDRadarWidget::SetIsClampedToBorder(bool clamped) {
    // Visibility is the inverse of clamped, so a part whose active state equals clamped is the one
    // that needs switching.
    if (hasFoot && foot && foot->node()->activeSelf() == clamped) foot->node()->setActive(!clamped);
    if (hasLeg && leg && leg->node()->activeSelf() == clamped) leg->node()->setActive(!clamped);
}

// The scope draws in the UI plane: x and y are the rect's anchored position, z its node's depth.
float HUDRadarWidget::Height() const {
    return node()->localPosition().z;
}

glm::vec3 HUDRadarWidget::LocalPosition() const {
    auto* rt = node()->getComponent<engine::ui::RectTransform>();
    const glm::vec2 xy = rt ? rt->anchoredPosition : glm::vec2(node()->localPosition());
    return {xy, Height()};
}

void HUDRadarWidget::SetLocalPosition(const glm::vec3& p) {
    if (auto* rt = node()->getComponent<engine::ui::RectTransform>()) rt->anchoredPosition = glm::vec2(p);
    node()->setLocalPosition(glm::vec3(0.0f, 0.0f, p.z));
}

void HUDRadarWidget::UpdateRadarWidget() {
    // At height 40 the foot sits at -40 and the leg is centred at -20 with length 40; a negative
    // height flips the offsets, and abs keeps the length positive.
    const float h = Height();
    if (hasFoot && foot) {
        foot->anchoredPosition = glm::vec2(0.0f);
        foot->node()->setLocalPosition(glm::vec3(0.0f, 0.0f, -h));
    }
    if (hasLeg && leg) {
        leg->anchoredPosition = glm::vec2(0.0f);
        leg->node()->setLocalPosition(glm::vec3(0.0f, 0.0f, -h * 0.5f));
        leg->sizeDelta.y = std::abs(h);
    }
}

void HUDRadarWidget::describe(engine::Schema<HUDRadarWidget>& s) {
    s.field("colorManager", &HUDRadarWidget::colorManager)
        .field("foot", &HUDRadarWidget::foot)
        .field("leg", &HUDRadarWidget::leg)
        .field("selectedUIObjects", &HUDRadarWidget::selectedUIObjects)
        .event("onUpdated", &HUDRadarWidget::onUpdated);
}

}  // namespace Halden::Skirmish::Radar
