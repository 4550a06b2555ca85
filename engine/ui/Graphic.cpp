/*
 * Holds the shared behaviour of drawable UI components and the button logic that colours them. A
 * graphic looks up its rect, button and canvas through its node at each call, so it caches none of
 * them. Pointer flags and interactable decide the button's state, the state picks a tint, and the
 * tint multiplies the graphic's colour. The describe functions register fields, operations and
 * events by name.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
    return node()->getComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return node()->getComponentInParent<Canvas>();
}

glm::vec4 Graphic::tintedColor() const {
    // The product is per channel, alpha included: a white graphic under the default disabled tint
    // becomes 0.78 grey at half opacity.
    if (auto* b = node()->getComponent<Button>()) return color * b->tint();
    return color;
}

void Graphic::describe(Schema<Graphic>& s) {
    s.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

void Image::setFillAmount(float amount) {
    fillAmount = glm::clamp(amount, 0.0f, 1.0f);
}

void Image::describe(Schema<Image>& s) {
    s.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("imageType", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .operation("setFillAmount", &Image::setFillAmount);
}

void RawImage::describe(Schema<RawImage>& s) {
    s.base<Graphic>().field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

void Text::describe(Schema<Text>& s) {
    s.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .operation("setText", &Text::setText);
}

Button::State Button::state() const {
    // The order of the tests is the priority: a disabled button shows neither hover nor press, and
    // a pressed one stays Pressed after the pointer leaves, until pointerUp().
    if (!interactable) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

glm::vec4 Button::tint() const {
    switch (state()) {
        case State::Normal:
            return normalColor;
        case State::Highlighted:
            return highlightedColor;
        case State::Pressed:
            return pressedColor;
        case State::Disabled:
            return disabledColor;
    }
    return normalColor;
}

bool Button::click() {
    // Being interactable is not enough: while the component is disabled or inactive, no listener
    // runs and the caller gets false.
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

void Button::describe(Schema<Button>& s) {
    s.field("interactable", &Button::interactable)
        .field("normalColor", &Button::normalColor)
        .field("highlightedColor", &Button::highlightedColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .event("onClick", &Button::onClick)
        .operation("click", &Button::click);
}

}  // namespace engine::ui
