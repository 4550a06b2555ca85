#include "services/ads/VideoAd.h"

#include "engine/core/Log.h"
#include "services/ads/AdCalls.h"

namespace {

void rewardVideo(const char* key) {
    if (AdCalls::instance)
        AdCalls::instance->RewardVideo(key);
    else
        engine::log::info("Ads: videos unavailable");
}

}  // namespace

void VideoAd::onStart() {
    instance = this;
    const int rewarded = AdCalls::instance ? AdCalls::instance->videoAds : 0;
    watchedVideos = 0;
    for (std::size_t i = 0; i < VideoAdBtns.size(); ++i) {
        ++watchedVideos;
        if (watchedVideos > rewarded) {
            setInteractable(static_cast<int>(i), true);
            break;
        }
    }
}

void VideoAd::onDestroy() {
    if (instance == this) instance = nullptr;
}

void VideoAd::setInteractable(int index, bool interactable) {
    if (index < 0 || index >= static_cast<int>(VideoAdBtns.size())) return;
    if (auto* button = VideoAdBtns[static_cast<std::size_t>(index)].get())
        button->interactable = interactable;
}

void VideoAd::VideoWatched() {
    const int v = AdCalls::instance ? AdCalls::instance->videoAds : 0;
    if (v == 5)
        engine::log::debug("last");
    else
        setInteractable(v, true);
    if (v >= 1 && v <= 5) setInteractable(v - 1, false);
}

void VideoAd::RewardVideo1() {
    rewardVideo("CASH 200");
}
void VideoAd::RewardVideo2() {
    rewardVideo("CASH 400");
}
void VideoAd::RewardVideo3() {
    rewardVideo("CASH 600");
}
void VideoAd::RewardVideo4() {
    rewardVideo("CASH 800");
}
void VideoAd::RewardVideo5() {
    rewardVideo("CASH 1000");
}

void VideoAd::describe(engine::Schema<VideoAd>& s) {
    s.field("VideoAdBtns", &VideoAd::VideoAdBtns)
        .operation("RewardVideo1", &VideoAd::RewardVideo1)
        .operation("RewardVideo2", &VideoAd::RewardVideo2)
        .operation("RewardVideo3", &VideoAd::RewardVideo3)
        .operation("RewardVideo4", &VideoAd::RewardVideo4)
        .operation("RewardVideo5", &VideoAd::RewardVideo5);
}
