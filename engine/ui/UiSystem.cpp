/*
 * Turns a frame's pointer state into hover, press, release and click calls on buttons. Each hit
 * test sorts the live canvases, gathers their graphics bottom first, searches that list from the
 * end and then climbs from the graphic found to its button. Pressed and hovered buttons are kept
 * between frames as Refs, while the canvas and graphic lists hold raw pointers and are rebuilt for
 * every hit test.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/LiveList.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneOrder.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Adds a node's graphics before those of its children, so children draw above their parent. An
// inactive node drops its whole subtree.
void collectUnder(Node& node, std::vector<Graphic*>& out) {
    if (!node.activeInHierarchy()) return;
    for (const auto& c : node.components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        Node& child = *node.child(i);
        if (child.getComponent<Canvas>()) continue;  // a nested canvas sorts on its own
        collectUnder(child, out);
    }
}

}  // namespace

const std::vector<Graphic*>& UiSystem::collectGraphics(Runtime& runtime) {
    // Only the live canvases' trees are walked: nodes outside any canvas cost nothing.
    canvases_.clear();
    LiveList<Canvas>::forEachIn(runtime, [this](Canvas& c) { canvases_.push_back(&c); });
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Equal sorting orders fall back to scene order, which keeps the result independent of the
        // order of the live list.
        return precedesInScene(*a->node(), *b->node());
    });
    graphics_.clear();
    for (Canvas* c : canvases_)
        collectUnder(*c->node(), graphics_);
    // The next call, including one made through hitTest, clears this list, so callers must not
    // hold on to it.
    return graphics_;
}

Graphic* UiSystem::hitTest(Runtime& runtime, const glm::vec2& point) {
    const auto& graphics = collectGraphics(runtime);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget) continue;
        RectTransform* rt = g->rectTransform();
        // Tests the whole rect, so a partly filled image takes hits over its empty part as well.
        if (rt && rt->screenQuad().contains(point)) return g;
    }
    return nullptr;
}

Button* UiSystem::buttonFor(Graphic* graphic) {
    for (Node* n = graphic ? graphic->node() : nullptr; n; n = n->parent()) {
        // A disabled button is passed over and the search goes on upwards. The canvas node itself
        // is still checked before the climb stops.
        if (auto* b = n->getComponent<Button>(); b && b->isActiveAndEnabled()) return b;
        if (n->getComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiSystem::pointerDown(Runtime& runtime, int pointer, const glm::vec2& point) {
    if (pointer < 0 || pointer >= kPointers) return;
    Button* b = buttonFor(hitTest(runtime, point));
    pressed_[pointer] = Ref<Button>(b);
    if (b) b->pointerDown();
}

void UiSystem::pointerUp(Runtime& runtime, int pointer, const glm::vec2& point) {
    if (pointer < 0 || pointer >= kPointers) return;
    Button* pressed = pressed_[pointer].get();
    // The slot is emptied before any button call, so the press is over whatever those calls do.
    pressed_[pointer].reset();
    if (!pressed) return;
    pressed->pointerUp();
    // A click is a release over the same button that was pressed.
    if (buttonFor(hitTest(runtime, point)) == pressed) pressed->click();
}

void UiSystem::processPointers(Runtime& runtime, const input::InputState& input) {
    const glm::vec2 mouse = input.pointerPosition();
    Button* over = buttonFor(hitTest(runtime, mouse));
    // Enter and exit are sent only when the hovered button changes, with the exit first.
    if (hovered_.get() != over) {
        if (Button* old = hovered_.get()) old->pointerExit();
        if (over) over->pointerEnter();
        hovered_ = Ref<Button>(over);
    }
    if (input.pointerPressed(0)) pointerDown(runtime, 0, mouse);
    if (input.pointerReleased(0)) pointerUp(runtime, 0, mouse);
    for (const input::Touch& t : input.touches()) {
        // Slot 0 belongs to the mouse, so touch ids 0 to 9 use slots 1 to 10.
        const int pointer = 1 + t.id;
        if (t.phase == input::TouchPhase::Began) pointerDown(runtime, pointer, t.position);
        if (t.phase == input::TouchPhase::Ended) pointerUp(runtime, pointer, t.position);
        // A cancelled touch releases the button without a click.
        if (t.phase == input::TouchPhase::Canceled && pointer < kPointers) {
            if (Button* b = pressed_[pointer].get()) b->pointerUp();
            pressed_[pointer].reset();
        }
    }
}

}  // namespace engine::ui
