/*
 * Passes the current input state to the UI system each frame, or nothing without an input service.
 */
#include "engine/ui/UiService.h"

#include "engine/input/InputService.h"

namespace engine::ui {

void UiService::beginFrame(Runtime& runtime) {
    if (input::InputService* input = input::InputService::current())
        system_.processPointers(runtime, input->state());
}

}  // namespace engine::ui
