#pragma once
// The runtime's UI: feeds each frame's pointer input to the canvases (after input polling, before
// any component runs), so button clicks run at the start of the frame.

#include "engine/core/Service.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

class UiService final : public Service {
public:
    UiSystem& system() { return system_; }
    void beginFrame(Runtime& runtime) override;

private:
    UiSystem system_;
};

}  // namespace engine::ui
