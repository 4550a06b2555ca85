/*
 * Restacks the node's active children downwards from the top after each update, so hiding one
 * closes its gap.
 */
#include "hud/HUDVerticalStack.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace Halden::Skirmish::Radar {

void HUDVerticalStack::afterUpdate() {
    float top = 0.0f;
    for (std::size_t i = 0; i < node()->childCount(); ++i) {
        engine::Node* child = node()->child(i);
        if (!child->activeSelf()) continue;
        auto* rect = child->getComponent<engine::ui::RectTransform>();
        if (!rect) continue;
        // Heights 30 and 20 with spacing 5 put the children at 0 and -35, and a third at -60.
        rect->anchoredPosition = glm::vec2(0.0f, -top);
        top += rect->sizeDelta.y + spacing;
    }
}

void HUDVerticalStack::describe(engine::Schema<HUDVerticalStack>& s) {
    s.field("spacing", &HUDVerticalStack::spacing);
}

}  // namespace Halden::Skirmish::Radar
