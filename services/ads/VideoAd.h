#pragma once
// The coin-video ladder: five buttons (200, 400, 600, 800 and 1000 coins) of which only the next
// unwatched one takes presses; the ladder is counted per run by the orchestrator (videoAds).

#include <vector>

#include "engine/content/Schema.h"
#include "engine/core/LiveList.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"

namespace engine {
class Runtime;
}  // namespace engine

class VideoAd : public engine::Component {
public:
    std::vector<engine::Ref<engine::ui::Button>> VideoAdBtns;
    /// The runtime's VideoAd (listed from its creation to its destruction), or nullptr.
    static VideoAd* instance(const engine::Runtime& runtime);

    void onStart() override;
    void onDestroy() override;

    // UI actions.
    void RewardVideo1();
    void RewardVideo2();
    void RewardVideo3();
    void RewardVideo4();
    void RewardVideo5();
    /// After each ladder reward (the orchestrator's videoAds already counts it).
    void VideoWatched();

    static void describe(engine::Schema<VideoAd>& s);

private:
    void setInteractable(int index, bool interactable);
    int watchedVideos = 0;

private:
    engine::LiveEntry<VideoAd> live_;
};
