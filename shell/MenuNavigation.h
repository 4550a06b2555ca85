#pragma once
// Keyboard and gamepad navigation of a menu screen. Arrows, the d-pad or the left stick move
// the focus to the nearest button in that direction; Enter or A presses it; Escape or B presses
// the first reachable button of `backButtons` (the open dialogue's close button before the
// screen's own back button). Moving the mouse onto a button focuses it, so the keys carry on
// from where the pointer is. Only buttons a pointer could press now are reachable: active,
// interactable and not covered by another graphic at their centre, so a dialogue on top keeps
// the focus inside it. `focusFrame` is drawn around the focused button.

#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class MenuNavigation : public engine::Component {
public:
    /// A frame (on the canvas, drawn last, not taking hits) moved onto the focused button.
    engine::Ref<engine::ui::RectTransform> focusFrame;
    /// Focused first when reachable; otherwise the top-left reachable button.
    engine::Ref<engine::ui::Button> firstFocus;
    /// When the focus is lost (a dialogue opened over it), the first reachable of these takes it
    /// before `firstFocus`: the safe answer of a question, such as "No" on leaving the game.
    std::vector<engine::Ref<engine::ui::Button>> dialogueFocus;
    /// Escape / B presses the first of these that is reachable.
    std::vector<engine::Ref<engine::ui::Button>> backButtons;
    /// Canvas units the frame reaches beyond the button on each side.
    float frameMargin = 10.0f;

    void update() override;

    engine::ui::Button* focused() const { return focused_.get(); }
    /// Moves the focus one step toward `direction` (screen axes, y up); false when nothing lies there.
    bool moveFocus(const glm::vec2& direction);

    static void describe(engine::Schema<MenuNavigation>& s);

private:
    void collectReachable();
    bool reachable(engine::ui::Button& button) const;
    void keepFocusReachable();
    glm::vec2 readDirection();
    void followPointer();
    void pressBack();
    void placeFrame();

    std::vector<engine::ui::Button*> all_;
    std::vector<engine::ui::Button*> reachable_;
    engine::Ref<engine::ui::Button> focused_;
    bool stickCentred_ = true;
    glm::vec2 lastPointer_{0.0f};
    bool pointerSeen_ = false;
};
