/*
 * Finds the button's centre on screen, hit-tests that point and calls click directly, without the
 * pointer down and up steps. Each check that fails returns its own reason, and the click comes
 * last.
 */
#include "engine/ui/PointerClick.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace engine::ui {

std::string clickAtCentre(Runtime& runtime, Node& node) {
    if (!node.activeInHierarchy()) return "the node is not active";
    auto* button = node.getComponent<Button>();
    if (!button || !button->isActiveAndEnabled()) return "the node has no enabled button";
    auto* rect = node.getComponent<RectTransform>();
    if (!rect) return "the button has no rect to click";
    const glm::vec2 centre = rect->screenQuad().centre;
    auto* service = runtime.service<UiService>();
    UiSystem local;
    // Without a UI service a temporary system will do, because a hit test gathers its graphics
    // afresh.
    UiSystem& system = service ? service->system() : local;
    Graphic* hit = system.hitTest(runtime, centre);
    // Compares buttons and not graphics, so hitting a label inside the button still counts.
    if (UiSystem::buttonFor(hit) != button) {
        if (!hit) return "nothing takes hits at the button's centre";
        return "the button is covered by \"" + hit->node()->path() + "\"";
    }
    if (!button->click()) return "the button does not take clicks (not interactable)";
    return {};
}

}  // namespace engine::ui
