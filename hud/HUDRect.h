#pragma once
#include <glm/glm.hpp>

namespace Halden::Skirmish::Radar {

/// An axis-aligned rectangle centred on the origin (viewport, screen and canvas areas of the
/// HUD), with the same "contains" rule for every use: bounds inclusive.
struct HUDRect {
    glm::vec2 size{1.0f};

    static HUDRect centred(const glm::vec2& size) { return HUDRect{size}; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    glm::vec2 max() const { return size * 0.5f; }
    glm::vec2 min() const { return -size * 0.5f; }
    bool contains(const glm::vec2& p) const {
        return p.x >= min().x && p.x <= max().x && p.y >= min().y && p.y <= max().y;
    }
};

}  // namespace Halden::Skirmish::Radar
