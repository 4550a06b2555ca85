/*
 * Repaints a body in the player's stored colour choice each time the component is enabled,
 * replacing the colour it is recorded as wearing.
 */
#include "shell/FittedPaint.h"

#include "engine/core/Node.h"
#include "engine/render/scene/ModelRenderer.h"
#include "engine/store/Store.h"
#include "shell/StoredKeys.h"
#include "shell/ZN_SaveData.h"

void FittedPaint::onEnable() {
    const int option = storedData().getInt(keys::playerColor(playerID), 0);
    // Option 0, also the fallback when nothing is stored, leaves the paint as it is. With four
    // colours, options 1 to 3 repaint.
    if (option <= 0 || option >= static_cast<int>(colors.size()) || !body) return;
    const glm::vec4 colour = colors[static_cast<std::size_t>(option)];
    engine::render::repaintModels(*body, defaultColor, colour);
    // Later enables find the new colour, not the standard one.
    defaultColor = colour;
}

void FittedPaint::describe(engine::Schema<FittedPaint>& s) {
    s.field("playerID", &FittedPaint::playerID)
        .field("defaultColor", &FittedPaint::defaultColor)
        .field("colors", &FittedPaint::colors)
        .field("body", &FittedPaint::body);
}
