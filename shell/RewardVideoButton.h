#pragma once
// A rewarded-video button stays visible but takes no presses (and is drawn dimmed) while no ad
// orchestrator is there to play the video; its notice ("videos unavailable") says why meanwhile.

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"

class RewardVideoButton : public engine::Component {
public:
    engine::Ref<engine::ui::Button> button;
    /// Optional: shown while no video can be played.
    engine::Ref<engine::Node> unavailableNotice;

    void onEnable() override;
    void update() override;

    static void describe(engine::Schema<RewardVideoButton>& s);

private:
    void refresh();
};
