/*
 * Drives a bar through its image's fill amount, while showing and hiding act on the node that
 * carries this component, not on the image.
 */
#include "mission/UIFillBarController.h"

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"

namespace Halden::Skirmish {

void UIFillBarController::SetFillAmount(float fraction) {
    if (barFill) barFill->setFillAmount(fraction);
}

// Without an image this reads 0, so callers cannot tell a missing image from an empty bar.
float UIFillBarController::FillAmount() const {
    return barFill ? barFill->fillAmount : 0.0f;
}

void UIFillBarController::Show() {
    node()->setActive(true);
}

void UIFillBarController::Hide() {
    node()->setActive(false);
}

void UIFillBarController::describe(engine::Schema<UIFillBarController>& s) {
    s.field("barFill", &UIFillBarController::barFill)
        .operation("SetFillAmount", &UIFillBarController::SetFillAmount)
        .operation("Show", &UIFillBarController::Show)
        .operation("Hide", &UIFillBarController::Hide);
}

}  // namespace Halden::Skirmish
