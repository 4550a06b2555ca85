/*
 * Converts pixels and viewport fractions to canvas units by undoing the canvas's own origin and
 * scale.
 */
#include "hud/CanvasPoint.h"

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace Halden::Skirmish::Radar {
namespace {

glm::vec2 screenPixels() {
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

}  // namespace

glm::vec2 canvasPointFromPixel(const engine::ui::Canvas& canvas, glm::vec2 pixel) {
    // With origin (0, 100), scale 2 and size (960, 490), pixel (960, 590) becomes (0, 0), the
    // canvas centre.
    return (pixel - canvas.screenOrigin()) / canvas.scaleFactor() - 0.5f * canvas.size();
}

glm::vec2 canvasPointFromViewport(const engine::ui::Canvas& canvas, glm::vec2 centredViewport) {
    return canvasPointFromPixel(canvas, (centredViewport + glm::vec2(0.5f)) * screenPixels());
}

glm::vec2 canvasExtentFromViewport(const engine::ui::Canvas& canvas, glm::vec2 viewportExtent) {
    // An extent has no position, so neither origin nor centre is subtracted.
    return viewportExtent * screenPixels() / canvas.scaleFactor();
}

}  // namespace Halden::Skirmish::Radar
