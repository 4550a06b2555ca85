#include "shell/ShellServices.h"

#include "engine/core/Log.h"

namespace {

/// Logs `message` the first time only.
void tellOnce(bool& told, const char* message) {
    if (told) return;
    told = true;
    engine::log::info("{}", message);
}

class NoAds final : public AdService {
public:
    void ShowInterstitial() override { tellOnce(interstitialTold, "no ad service: interstitial skipped"); }
    void RewardVideo(const std::string&) override {
        tellOnce(videoTold, "no ad service: reward video skipped");
    }
    // Answers without logging, so asking does not use up the single message kept for RewardVideo.
    bool RewardVideoAvailable() const override { return false; }
    bool interstitialTold = false;
    bool videoTold = false;
};

class NoReviewPrompt final : public ReviewPromptService {
public:
    void RequestReview() override { tellOnce(told, "no review service: review request skipped"); }
    bool told = false;
};

class NoPolice final : public PoliceService {
public:
    // Callers get a null node here and have to cope with having no car.
    engine::Node* PoliceCar() override {
        tellOnce(told, "no police service: no police car");
        return nullptr;
    }
    bool told = false;
};

NoAds noAds;
NoReviewPrompt noReviewPrompt;
NoPolice noPolice;

}  // namespace

ServiceSlot<AdService>& ShellServices::adProvider() {
    // Built on the first call and shared by every later one; the slot holds the address of noAds,
    // not a copy.
    static ServiceSlot<AdService> slot(noAds);
    return slot;
}

ServiceSlot<ReviewPromptService>& ShellServices::reviewProvider() {
    static ServiceSlot<ReviewPromptService> slot(noReviewPrompt);
    return slot;
}

ServiceSlot<PoliceService>& ShellServices::policeProvider() {
    static ServiceSlot<PoliceService> slot(noPolice);
    return slot;
}

void ShellServices::clear() {
    adProvider().clear();
    reviewProvider().clear();
    policeProvider().clear();
    // Assigning a fresh object resets the told flags in place, so the address held by the slot
    // stays valid.
    noAds = NoAds();
    noReviewPrompt = NoReviewPrompt();
    noPolice = NoPolice();
}
