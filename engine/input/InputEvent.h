#pragma once
// One input event as the input system applies it, whatever device or script it came from. Every
// device event and every scripted command goes through this form, so a run's input can be
// recorded and played back in place of the devices (InputRecording.h).

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine::input {

enum class InputEventKind : std::uint8_t {
    Key,               ///< keyboard key `key` goes `down` or up
    MouseButton,       ///< mouse button `key` (Mouse0..) goes `down` or up at `point`
    MouseMove,         ///< the mouse is at `point` and moved by `delta` (pixels, y up)
    MouseWheel,        ///< `value` wheel steps
    TouchBegin,        ///< finger `index` lands at `point`; `scripted` for a script's finger
    TouchMove,         ///< finger `index` moves to `point`
    TouchEnd,          ///< finger `index` lifts
    PadConnect,        ///< controller slot `index` connects
    PadDisconnect,     ///< controller slot `index` disconnects
    PadButton,         ///< controller slot `index`: button `key` goes `down` or up
    PadAxis,           ///< controller slot `index`: axis `axis` (SDL's numbering) reads `value`
    ScriptKey,         ///< the script holds (`down`) or lets go of `key`
    ScriptReleaseAll,  ///< the script lets go of every key it holds
    ScriptPointer,     ///< the script moves the pointer to `point`
    ScriptMouseDelta,  ///< the script moves the mouse by `delta`
    ScriptAxis,        ///< the script forces axis number `axis` to `value`
    ScriptClearAxis,   ///< the script stops forcing axis number `axis`
};

struct InputEvent {
    InputEventKind kind = InputEventKind::Key;
    KeyCode key = KeyCode::None;
    bool down = false;
    bool scripted = false;
    std::int64_t index = 0;  ///< finger id or controller slot
    int axis = 0;
    glm::vec2 point{0.0f};
    glm::vec2 delta{0.0f};
    float value = 0.0f;

    bool operator==(const InputEvent&) const = default;
};

/// Receives every event the input system applies, in the order applied.
class InputEventSink {
public:
    virtual ~InputEventSink() = default;
    virtual void onInputEvent(const InputEvent& event) = 0;
};

}  // namespace engine::input
