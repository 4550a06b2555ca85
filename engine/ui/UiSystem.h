#pragma once
// Pointer handling for every canvas of the running scenes: hit tests from the top down
// (higher sorting order first, then later siblings before earlier ones), hover, press and
// click on release for the mouse and for each touch.

#include <glm/glm.hpp>

#include <array>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Runtime;
namespace input {
class InputState;
}
}  // namespace engine

namespace engine::ui {

class Button;
class Canvas;
class Graphic;

class UiSystem {
public:
    /// Graphics of every active canvas in draw order (bottom first); reused between calls.
    const std::vector<Graphic*>& collectGraphics(Runtime& runtime);
    /// The topmost graphic taking hits at `point` (screen pixels), or nullptr.
    Graphic* hitTest(Runtime& runtime, const glm::vec2& point);
    /// The button a hit on `graphic` goes to: on its node or the nearest ancestor.
    static Button* buttonFor(Graphic* graphic);

    /// Feeds one frame of pointer input: hover, presses, and clicks on release.
    void processPointers(Runtime& runtime, const input::InputState& input);
    /// One pointer's press or release at a point (id 0 is the mouse; touches use 1 + touch id).
    void pointerDown(Runtime& runtime, int pointer, const glm::vec2& point);
    void pointerUp(Runtime& runtime, int pointer, const glm::vec2& point);
    /// Returns true when the point is over a graphic that takes hits (input over UI).
    bool isOverUi(Runtime& runtime, const glm::vec2& point) { return hitTest(runtime, point) != nullptr; }

private:
    static constexpr int kPointers = 11;
    std::array<Ref<Button>, kPointers> pressed_{};
    Ref<Button> hovered_;
    std::vector<Canvas*> canvases_;
    std::vector<Graphic*> graphics_;
};

}  // namespace engine::ui
