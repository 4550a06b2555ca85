#pragma once
// A rewarded-video button stays visible but takes no presses (and is drawn dimmed) while no ad
// orchestrator is there to play the video.

#include "engine/content/Schema.h"
#include "engine/ui/Button.h"

class RewardVideoButton : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;

    void onEnable() override;
    void update() override;

    static void describe(engine::Schema<RewardVideoButton>& s);

private:
    void refresh();
};
