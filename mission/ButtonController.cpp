/*
 * Updates the look of list buttons. ButtonController changes one button's parts when told to and
 * does not react to clicks itself. ButtonSelectionManager gathers the buttons below its node,
 * subscribes to their clicks and swaps sprites so that at most one is shown as selected. The two
 * classes do not call each other.
 */
#include "mission/ButtonController.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ButtonController::SetText(const std::string& text) {
    if (buttonText) buttonText->text = text;
}

void ButtonController::SetIcon(const std::string& sprite) {
    if (iconImage) iconImage->sprite = sprite;
}

// The colour changes on each call, but the sprite only with setButtonSpriteOnSelect. SetUnselected
// follows the same rule, so turning the flag off between the two calls leaves the selected sprite
// in place.
void ButtonController::SetSelected() {
    if (!buttonImage) return;
    buttonImage->color = selectedColor;
    if (setButtonSpriteOnSelect) buttonImage->sprite = selectedSprite;
}

void ButtonController::SetUnselected() {
    if (!buttonImage) return;
    buttonImage->color = unselectedColor;
    if (setButtonSpriteOnSelect) buttonImage->sprite = unselectedSprite;
}

void ButtonController::describe(engine::Schema<ButtonController>& s) {
    s.field("button", &ButtonController::button)
        .field("buttonText", &ButtonController::buttonText)
        .field("iconImage", &ButtonController::iconImage)
        .field("buttonImage", &ButtonController::buttonImage)
        .field("selectedColor", &ButtonController::selectedColor)
        .field("unselectedColor", &ButtonController::unselectedColor)
        .field("setButtonSpriteOnSelect", &ButtonController::setButtonSpriteOnSelect)
        .field("selectedSprite", &ButtonController::selectedSprite)
        .field("unselectedSprite", &ButtonController::unselectedSprite)
        .field("buttonIndex", &ButtonController::buttonIndex)
        .operation("SetSelected", &ButtonController::SetSelected)
        .operation("SetUnselected", &ButtonController::SetUnselected)
        .operation("SetIndex", &ButtonController::SetIndex);
}

void ButtonSelectionManager::onCreate() {
    std::vector<engine::ui::Button*> found;
    node()->getComponentsInChildren(found, true);
    buttons.assign(found.begin(), found.end());
    // Dropping the old connections first keeps a click from being handled twice if this runs
    // again.
    clicks_.clear();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Captured by value, so each handler keeps its own button's position instead of the loop
        // counter.
        const int index = static_cast<int>(i);
        clicks_.emplace_back(buttons[i]->onClick.connect([this, index] { OnButtonClicked(index); }, id()));
    }
    // A negative start leaves the sprites as they are.
    if (startingHighlightedIndex >= 0) OnButtonClicked(startingHighlightedIndex);
}

// An index that matches no button, such as 5 with three buttons, marks them all unselected. Empty
// references are skipped without shifting the positions of the rest.
void ButtonSelectionManager::OnButtonClicked(int index) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::ui::Button* b = buttons[i].get();
        if (!b) continue;
        if (auto* image = b->node()->getComponent<engine::ui::Image>())
            image->sprite = static_cast<int>(i) == index ? selectedSprite : unselectedSprite;
    }
}

void ButtonSelectionManager::describe(engine::Schema<ButtonSelectionManager>& s) {
    s.field("selectedSprite", &ButtonSelectionManager::selectedSprite)
        .field("unselectedSprite", &ButtonSelectionManager::unselectedSprite)
        .field("startingHighlightedIndex", &ButtonSelectionManager::startingHighlightedIndex)
        .operation("OnButtonClicked", &ButtonSelectionManager::OnButtonClicked);
}
