#pragma once
// The runtime's input: polls devices at the start of every frame (through the pump the app
// installs, which feeds SDL events) and publishes the frame's state to game code.

#include <functional>

#include "engine/core/Service.h"
#include "engine/input/InputSystem.h"

namespace engine::input {

class InputService final : public Service {
public:
    explicit InputService(InputBindings bindings = InputBindings::defaults());
    ~InputService() override;

    InputSystem& system() { return system_; }
    const InputState& state() const { return system_.state(); }
    /// Called between beginFrame and endPolling to feed device events (the windowed app pumps
    /// SDL's queue here; headless runs leave it empty and use the scripted input).
    void setPump(std::function<void(InputSystem&)> pump) { pump_ = std::move(pump); }

    void beginFrame(Runtime& runtime) override;

    /// The input of the running game, or nullptr when there is none (tools, some tests).
    static InputService* current();

private:
    InputSystem system_;
    std::function<void(InputSystem&)> pump_;
    InputService* previous_ = nullptr;
};

/// Short form for game code: the current frame's input state (an idle state when none exists).
const InputState& inputState();

}  // namespace engine::input
