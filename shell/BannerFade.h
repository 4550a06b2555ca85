#pragma once
// A banner that shows for a while and then fades away: each time its node is enabled it stays
// fully visible for `holdSeconds`, then the colours of every graphic under it fade to clear over
// `fadeSeconds` (game time: a paused game holds the banner), and the node turns itself off with
// its colours restored for the next showing.
//   {"type": "BannerFade", "holdSeconds": 4, "fadeSeconds": 1.5}

#include <vector>

#include "engine/content/Schema.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class BannerFade : public engine::Component {
public:
    float holdSeconds = 4.0f;
    float fadeSeconds = 1.5f;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    /// How much of the banner shows: 1 while held, down to 0 at the end of the fade.
    float visibility() const;

    static void describe(engine::Schema<BannerFade>& s);

private:
    void applyVisibility(float visibility);

    float elapsed_ = 0.0f;
    std::vector<engine::ui::Graphic*> graphics_;  // reused for each lookup
    std::vector<float> baseAlpha_;
};
