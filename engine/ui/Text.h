/*
 * Holds a label's string and style, which emitQuads reads each time it is called, so changes to
 * the fields need no further notice.
 */
#pragma once
// A text label.

#include <string>

#include "engine/core/Interaction.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic, public TextDisplay {
public:
    std::string text;
    float fontSize = 32.0f;  ///< canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    /// Wrap lines at the rect's width.
    bool wrap = true;

    void setText(std::string value) { text = std::move(value); }
    // Returns a reference to the live string, so a later setText changes what the caller sees.
    const std::string& displayedText() const override { return text; }
    void emitQuads(UiDrawContext& context) const override;

    static void describe(Schema<Text>& s);
};

}  // namespace engine::ui
