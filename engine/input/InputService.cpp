/*
 * Runs input once per frame and hands game code the result. beginFrame passes on the screen size,
 * then lets the pump feed device events between the system's own beginFrame and endPolling.
 * inputState() finds the service through the current Runtime.
 */
#include "engine/input/InputService.h"

#include "engine/input/TouchControls.h"

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

namespace engine::input {
namespace {
InputService* g_current = nullptr;
}

InputService::InputService(InputBindings bindings) : system_(std::move(bindings)), previous_(g_current) {
    g_current = this;
    // A new game has seen no touch yet, whatever an earlier one in this process saw.
    TouchControls::resetTouchSeen();
}

InputService::~InputService() {
    if (g_current == this) g_current = previous_;
}

InputService* InputService::current() {
    Runtime* rt = Runtime::current();
    return rt ? rt->service<InputService>() : nullptr;
}

void InputService::beginFrame(Runtime& runtime) {
    system_.setScreenSize(Screen::width(), Screen::height());
    system_.beginFrame();
    if (pump_) pump_(system_);
    system_.endPolling(runtime.time().unscaledDeltaTime);
}

const InputState& inputState() {
    // Static, so the returned reference stays valid when there is no service.
    static const InputState idle;
    const InputService* service = InputService::current();
    return service ? service->state() : idle;
}

}  // namespace engine::input
