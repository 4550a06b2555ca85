#pragma once
// Layout of a UI node inside its parent rect: anchors (normalised corners in the parent),
// pivot, anchored position and size delta, as UI designers know them. The node's local z
// rotation and x/y scale turn and scale the rect about its pivot. Sibling order is draw order
// (later siblings on top).

#include <glm/glm.hpp>

#include <array>

#include "engine/content/Schema.h"
#include "engine/core/Component.h"

namespace engine::ui {

/// Where a rect lands on screen: its corners in screen pixels (origin bottom-left, y up).
struct ScreenQuad {
    std::array<glm::vec2, 4> corners;  ///< lower-left, lower-right, upper-right, upper-left
    glm::vec2 centre{0.0f};
    glm::vec2 size{0.0f};   ///< pixels, before rotation
    float rotation = 0.0f;  ///< degrees counter-clockwise
    glm::vec2 pivot{0.5f};
    bool contains(const glm::vec2& point) const;
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    /// The rect in its parent's rect units: lower-left corner and size, relative to the parent's
    /// lower-left corner.
    glm::vec4 rectInParent(const glm::vec2& parentSize) const;
    /// Size in canvas units.
    glm::vec2 size() const;
    /// Where the rect is on screen now.
    ScreenQuad screenQuad() const;

    /// Sets anchors to stretch over the whole parent with no margin.
    void stretch();

    static void describe(Schema<RectTransform>& s);
};

}  // namespace engine::ui
