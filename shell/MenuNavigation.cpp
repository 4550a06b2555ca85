/*
 * Keeps one button focused and turns key, stick and pointer input into focus moves and clicks.
 * Each update first rebuilds the list of reachable buttons, since the focus steps pick from it,
 * then repairs a lost focus, lets a moved pointer claim it and applies at most one directional
 * step. Confirm or back follows, so a press acts on the button just moved to, and the frame is
 * placed last to match. A moveFocus call from elsewhere works on the latest update's list.
 */
#include "shell/MenuNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/input/InputService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiService.h"

using engine::input::KeyCode;
using engine::ui::Button;

namespace {

glm::vec2 centreOf(const Button& b) {
    auto* rect = b.node()->getComponent<engine::ui::RectTransform>();
    return rect ? rect->screenQuad().centre : glm::vec2(0.0f);
}

/// Stick travel that counts as a push, and the travel below which it counts as let go again.
constexpr float kStickPush = 0.6f;
constexpr float kStickRelease = 0.3f;

}  // namespace

void MenuNavigation::update() {
    collectReachable();
    keepFocusReachable();
    followPointer();
    const glm::vec2 direction = readDirection();
    if (direction != glm::vec2(0.0f)) moveFocus(direction);

    const auto& in = engine::input::inputState();
    if (in.pressed(KeyCode::Return) || in.pressed(KeyCode::KeypadEnter) || in.pressed(KeyCode::GamepadA)) {
        if (Button* b = focused_.get()) b->click();
    } else if (in.pressed(KeyCode::Escape) || in.pressed(KeyCode::GamepadB)) {
        pressBack();
    }
    placeFrame();
}

void MenuNavigation::collectReachable() {
    all_.clear();
    reachable_.clear();
    runtime()->findAll(all_);
    for (Button* b : all_) {
        if (reachable(*b)) reachable_.push_back(b);
    }
}

bool MenuNavigation::reachable(Button& button) const {
    if (!button.isActiveAndEnabled() || !button.interactable) return false;
    auto* rect = button.node()->getComponent<engine::ui::RectTransform>();
    auto* ui = runtime()->service<engine::ui::UiService>();
    // Without a UI service no button passes, which empties the focus and hides the frame.
    if (!rect || !ui) return false;
    return engine::ui::UiSystem::buttonFor(ui->system().hitTest(*runtime(), rect->screenQuad().centre)) ==
           &button;
}

// A focus that is still reachable is left alone, so the preferences below count only at the start
// or after a loss. With no reachable button the focus stays empty.
void MenuNavigation::keepFocusReachable() {
    for (Button* b : reachable_) {
        if (b == focused_.get()) return;
    }
    focused_.reset();
    if (reachable_.empty()) return;
    auto isReachable = [this](Button* candidate) {
        return candidate && std::find(reachable_.begin(), reachable_.end(), candidate) != reachable_.end();
    };
    for (const auto& preferred : dialogueFocus) {
        if (isReachable(preferred.get())) {
            focused_ = preferred;
            return;
        }
    }
    if (isReachable(firstFocus.get())) {
        focused_ = firstFocus;
        return;
    }
    // Reading order: the highest row first, then the leftmost in it.
    Button* best = nullptr;
    glm::vec2 bestCentre{0.0f};
    for (Button* b : reachable_) {
        const glm::vec2 c = centreOf(*b);
        // Centres within 1 unit in height share a row: 300.5 against 300 is decided by x, while
        // 302 beats 300 outright.
        if (!best || c.y > bestCentre.y + 1.0f ||
            (std::abs(c.y - bestCentre.y) <= 1.0f && c.x < bestCentre.x)) {
            best = b;
            bestCentre = c;
        }
    }
    focused_ = engine::Ref<Button>(best);
}

bool MenuNavigation::moveFocus(const glm::vec2& direction) {
    if (!focused_) return false;
    const glm::vec2 from = centreOf(*focused_);
    // The direction must not be zero, since it has no length to normalise by; update() checks this
    // before calling.
    const glm::vec2 dir = glm::normalize(direction);
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : reachable_) {
        if (b == focused_.get()) continue;
        const glm::vec2 offset = centreOf(*b) - from;
        const float along = glm::dot(offset, dir);
        // Buttons behind, or at most 1 unit ahead, are no candidates, so an up press does not
        // slide along a level row.
        if (along <= 1.0f) continue;
        const float across = std::abs(offset.x * dir.y - offset.y * dir.x);
        // Straight ahead beats off to the side: sideways distance weighs double.
        const float score = along + 2.0f * across;
        // Moving right from (0, 0), a button at (100, 0) scores 100 and one at (60, 30) scores 60
        // + 2 * 30 = 120, so the farther one straight ahead wins. On a tie the earlier one in the
        // list stays.
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (!best) return false;
    focused_ = engine::Ref<Button>(best);
    return true;
}

void MenuNavigation::followPointer() {
    const glm::vec2 pointer = engine::input::inputState().pointerPosition();
    // The first call only records the position, and a resting pointer changes nothing, so it
    // cannot pull the focus back after a key has moved it.
    const bool moved = pointerSeen_ && pointer != lastPointer_;
    lastPointer_ = pointer;
    pointerSeen_ = true;
    if (!moved) return;
    auto* ui = runtime()->service<engine::ui::UiService>();
    if (!ui) return;
    Button* under = engine::ui::UiSystem::buttonFor(ui->system().hitTest(*runtime(), pointer));
    if (under && std::find(reachable_.begin(), reachable_.end(), under) != reachable_.end())
        focused_ = engine::Ref<Button>(under);
}

glm::vec2 MenuNavigation::readDirection() {
    const auto& in = engine::input::inputState();
    if (in.pressed(KeyCode::UpArrow) || in.pressed(KeyCode::GamepadDpadUp)) return {0.0f, 1.0f};
    if (in.pressed(KeyCode::DownArrow) || in.pressed(KeyCode::GamepadDpadDown)) return {0.0f, -1.0f};
    if (in.pressed(KeyCode::LeftArrow) || in.pressed(KeyCode::GamepadDpadLeft)) return {-1.0f, 0.0f};
    if (in.pressed(KeyCode::RightArrow) || in.pressed(KeyCode::GamepadDpadRight)) return {1.0f, 0.0f};
    // The stick moves one step per push; it has to come back near the centre for the next.
    const int h = in.axisIndex("Horizontal");
    const int v = in.axisIndex("Vertical");
    const glm::vec2 stick{h >= 0 ? in.axisRawAt(h) : 0.0f, v >= 0 ? in.axisRawAt(v) : 0.0f};
    const float travel = std::max(std::abs(stick.x), std::abs(stick.y));
    // With travel going 0.7, 0.5, 0.7 only the first counts; it must drop below 0.3, say to 0.2,
    // before a push counts again.
    if (travel < kStickRelease) stickCentred_ = true;
    if (!stickCentred_ || travel < kStickPush) return {0.0f, 0.0f};
    // Used up before the arrow check, so an axis still deflected after its arrow key is let go
    // does not add a second step.
    stickCentred_ = false;
    // Arrow keys also drive these axes; their presses were handled above.
    if (in.held(KeyCode::UpArrow) || in.held(KeyCode::DownArrow) || in.held(KeyCode::LeftArrow) ||
        in.held(KeyCode::RightArrow))
        return {0.0f, 0.0f};
    return std::abs(stick.x) >= std::abs(stick.y) ? glm::vec2(stick.x > 0 ? 1.0f : -1.0f, 0.0f)
                                                  : glm::vec2(0.0f, stick.y > 0 ? 1.0f : -1.0f);
}

void MenuNavigation::pressBack() {
    for (const auto& b : backButtons) {
        if (b && reachable(*b)) {
            // One press clicks a single button, so it cannot close a dialogue and leave the screen
            // behind it at once.
            b->click();
            return;
        }
    }
}

void MenuNavigation::placeFrame() {
    if (!focusFrame) return;
    engine::Node& frame = *focusFrame->node();
    Button* b = focused_.get();
    auto* rect = b ? b->node()->getComponent<engine::ui::RectTransform>() : nullptr;
    auto* canvas = focusFrame->node()->getComponentInParent<engine::ui::Canvas>();
    if (!rect || !canvas) {
        if (frame.activeSelf()) frame.setActive(false);
        return;
    }
    if (!frame.activeSelf()) frame.setActive(true);
    const engine::ui::ScreenQuad quad = rect->screenQuad();
    // The quad is in screen units and the frame in canvas units, hence the divisions below. At
    // scale 2 with origin (0, 60), centre (960, 540) becomes (480, 240), and a 200 x 80 button
    // with margin 10 gets a 120 x 60 frame.
    const float scale = canvas->scaleFactor();
    focusFrame->anchorMin = glm::vec2(0.0f);
    focusFrame->anchorMax = glm::vec2(0.0f);
    focusFrame->pivot = glm::vec2(0.5f);
    // The frame is placed from the canvas rect's corner, which a bottom banner lifts off the screen's.
    focusFrame->anchoredPosition = (quad.centre - canvas->screenOrigin()) / scale;
    focusFrame->sizeDelta = quad.size / scale + glm::vec2(2.0f * frameMargin);
}

void MenuNavigation::describe(engine::Schema<MenuNavigation>& s) {
    s.field("focusFrame", &MenuNavigation::focusFrame)
        .field("firstFocus", &MenuNavigation::firstFocus)
        .field("dialogueFocus", &MenuNavigation::dialogueFocus)
        .field("backButtons", &MenuNavigation::backButtons)
        .field("frameMargin", &MenuNavigation::frameMargin);
}
