#pragma once
// Something drawn on a canvas: a colour, and whether it blocks pointer hits.

#include <glm/glm.hpp>

#include "engine/content/Schema.h"
#include "engine/core/Component.h"

namespace engine::ui {

class Canvas;
class RectTransform;
class UiDrawContext;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    /// Takes part in pointer hit tests (and so blocks what is below it).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    /// The canvas it draws on (the nearest in its ancestors), or nullptr.
    Canvas* canvas() const;
    /// Colour multiplied by the tint of a button on the same node, if any.
    glm::vec4 tintedColor() const;

    /// Appends this graphic's quads for the frame: a plain quad of its colour over its rect.
    /// Kinds of graphic that draw otherwise (images, texts) override it.
    virtual void emitQuads(UiDrawContext& context) const;

    static void describe(Schema<Graphic>& s);
};

}  // namespace engine::ui
