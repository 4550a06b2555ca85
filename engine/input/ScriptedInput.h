#pragma once
// Input driven from code: tests and QA scripts press keys, move the pointer, touch the screen
// and force axis values without any device.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine::input {

/// Commands are queued and applied, in order, by the next InputSystem::endPolling(), so they
/// show in the frame that polls next however they interleave with beginFrame(). A keyDown and
/// keyUp queued for the same frame give both edges that frame.
class ScriptedInput {
public:
    void keyDown(KeyCode key) { queue_.push_back({Op::KeyDown, key, 0, {}}); }
    void keyUp(KeyCode key) { queue_.push_back({Op::KeyUp, key, 0, {}}); }
    /// keyDown then keyUp in the same frame.
    void tap(KeyCode key) {
        keyDown(key);
        keyUp(key);
    }
    /// Releases every key this script holds.
    void releaseAll() { queue_.push_back({Op::ReleaseAll, KeyCode::None, 0, {}}); }

    /// Moves the pointer to pixels (origin bottom-left).
    void movePointer(glm::vec2 pixels) { queue_.push_back({Op::Pointer, KeyCode::None, 0, pixels}); }
    /// Adds mouse movement in pixels (y up) to the frame, as the mouse would.
    void moveMouse(glm::vec2 deltaPixels) {
        queue_.push_back({Op::MouseDelta, KeyCode::None, 0, deltaPixels});
    }

    /// Fingers by a script-chosen id, in pixels; they go through the touch controls like real ones.
    void touchBegin(int finger, glm::vec2 pixels) {
        queue_.push_back({Op::TouchBegin, KeyCode::None, finger, pixels});
    }
    void touchMove(int finger, glm::vec2 pixels) {
        queue_.push_back({Op::TouchMove, KeyCode::None, finger, pixels});
    }
    void touchEnd(int finger) { queue_.push_back({Op::TouchEnd, KeyCode::None, finger, {}}); }

    /// Forces both the smoothed and the raw value of an axis until cleared, whatever the devices do.
    void setAxis(std::string_view name, float value);
    void clearAxis(std::string_view name);
    void clearAxes() { overrides_.clear(); }

private:
    friend class InputSystem;

    struct Op {
        enum Kind { KeyDown, KeyUp, ReleaseAll, Pointer, MouseDelta, TouchBegin, TouchMove, TouchEnd };
        Kind kind;
        KeyCode key;
        int finger;
        glm::vec2 point;
    };

    std::vector<Op> queue_;
    std::vector<std::pair<std::string, float>> overrides_;
};

}  // namespace engine::input
