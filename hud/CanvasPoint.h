#pragma once
// Screen pixels and viewport fractions as a canvas's own units. A canvas lays out inside the
// screen's safe area (a banner may cover the bottom or the top), so a point on screen is found
// from where the canvas starts and its scale, not by stretching the canvas over the screen.

#include <glm/vec2.hpp>

namespace engine::ui {
class Canvas;
}

namespace Halden::Skirmish::Radar {

/// A screen pixel (origin bottom-left) as an anchored position under the canvas centre.
glm::vec2 canvasPointFromPixel(const engine::ui::Canvas& canvas, glm::vec2 pixel);
/// A viewport point centred on the screen (-0.5 … 0.5) as an anchored position under the canvas centre.
glm::vec2 canvasPointFromViewport(const engine::ui::Canvas& canvas, glm::vec2 centredViewport);
/// A viewport extent or offset (fractions of the screen) in canvas units.
glm::vec2 canvasExtentFromViewport(const engine::ui::Canvas& canvas, glm::vec2 viewportExtent);

}  // namespace Halden::Skirmish::Radar
