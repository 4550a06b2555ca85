/*
 * Shows or hides the drawn touch controls by switching the node's children on each update, after
 * reporting current touches.
 */
#include "hud/TouchControlsDisplay.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/input/InputService.h"
#include "engine/input/TouchControls.h"

namespace Halden::Skirmish {

void TouchControlsDisplay::update() {
    // Noted before apply(), so the first touch can bring the controls up in the same update.
    if (!engine::input::inputState().touches().empty()) engine::input::TouchControls::noteTouch();
    apply();
}

void TouchControlsDisplay::apply() {
    const bool shown = engine::input::TouchControls::onScreenControlsShown();
    for (std::size_t i = 0; i < node()->childCount(); ++i) {
        engine::Node* child = node()->child(i);
        if (child->activeSelf() != shown) child->setActive(shown);
    }
}

void TouchControlsDisplay::describe(engine::Schema<TouchControlsDisplay>&) {}

}  // namespace Halden::Skirmish
