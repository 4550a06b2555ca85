#include "engine/input/InputService.h"

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

namespace engine::input {
namespace {
InputService* g_current = nullptr;
}

InputService::InputService(InputBindings bindings) : system_(std::move(bindings)), previous_(g_current) {
    g_current = this;
}

InputService::~InputService() {
    if (g_current == this) g_current = previous_;
}

InputService* InputService::current() {
    return g_current;
}

void InputService::beginFrame(Runtime& runtime) {
    system_.setScreenSize(Screen::width(), Screen::height());
    system_.beginFrame();
    if (pump_) pump_(system_);
    system_.endPolling(runtime.time().unscaledDeltaTime);
}

const InputState& inputState() {
    static const InputState idle;
    return g_current ? g_current->state() : idle;
}

}  // namespace engine::input
