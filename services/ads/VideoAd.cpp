/*
 * Keeps the ladder's buttons in step with AdCalls::videoAds and turns their presses into reward
 * video requests. onStart enables a button from the count, a RewardVideo action passes its key to
 * AdCalls, and VideoWatched, run once the count has grown, moves the enabled button one step on.
 * Without an orchestrator the count reads as 0.
 */
#include "services/ads/VideoAd.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/ads/AdCalls.h"

namespace {

void rewardVideo(const engine::Runtime& runtime, const char* key) {
    if (AdCalls* ads = AdCalls::instance(runtime))
        ads->RewardVideo(key);
    else
        engine::log::info("Ads: videos unavailable");
}

}  // namespace

VideoAd* VideoAd::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<VideoAd>();
}

void VideoAd::onStart() {
    // The latest one takes over from an earlier one still there.
    if (auto* previous = instance(*runtime()); previous && previous != this) previous->live_.leave();
    live_.join(*this);
    const int rewarded = AdCalls::instance(*runtime()) ? AdCalls::instance(*runtime())->videoAds : 0;
    watchedVideos = 0;
    // Enables the button whose index equals the count, then stops: with 2 rewarded, i = 2 raises
    // watchedVideos to 3 and the third button opens. When the count reaches the number of buttons,
    // none is enabled.
    for (std::size_t i = 0; i < VideoAdBtns.size(); ++i) {
        ++watchedVideos;
        if (watchedVideos > rewarded) {
            setInteractable(static_cast<int>(i), true);
            break;
        }
    }
}

void VideoAd::onDestroy() {
    live_.leave();
}

void VideoAd::setInteractable(int index, bool interactable) {
    if (index < 0 || index >= static_cast<int>(VideoAdBtns.size())) return;
    if (auto* button = VideoAdBtns[static_cast<std::size_t>(index)].get())
        button->interactable = interactable;
}

// The count doubles as the next button's index: at 2, index 2 opens and index 1, just watched,
// closes. At 5 the ladder is done, so only index 4 closes.
void VideoAd::VideoWatched() {
    const int v = AdCalls::instance(*runtime()) ? AdCalls::instance(*runtime())->videoAds : 0;
    if (v == 5)
        engine::log::debug("last");
    else
        setInteractable(v, true);
    if (v >= 1 && v <= 5) setInteractable(v - 1, false);
}

void VideoAd::RewardVideo1() {
    rewardVideo(*runtime(), "CASH 200");
}
void VideoAd::RewardVideo2() {
    rewardVideo(*runtime(), "CASH 400");
}
void VideoAd::RewardVideo3() {
    rewardVideo(*runtime(), "CASH 600");
}
void VideoAd::RewardVideo4() {
    rewardVideo(*runtime(), "CASH 800");
}
void VideoAd::RewardVideo5() {
    rewardVideo(*runtime(), "CASH 1000");
}

void VideoAd::describe(engine::Schema<VideoAd>& s) {
    s.field("VideoAdBtns", &VideoAd::VideoAdBtns)
        .operation("RewardVideo1", &VideoAd::RewardVideo1)
        .operation("RewardVideo2", &VideoAd::RewardVideo2)
        .operation("RewardVideo3", &VideoAd::RewardVideo3)
        .operation("RewardVideo4", &VideoAd::RewardVideo4)
        .operation("RewardVideo5", &VideoAd::RewardVideo5);
}
