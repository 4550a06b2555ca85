#pragma once
// Stand-ins for the shell's run-wide services: each forwards to what the test sets.

#include <functional>
#include <string>

#include "shell/ShellServices.h"

struct StubAds final : AdService {
    std::function<void()> interstitial;
    std::function<void(const std::string&)> video;
    void ShowInterstitial() override {
        if (interstitial) interstitial();
    }
    void RewardVideo(const std::string& key) override {
        if (video) video(key);
    }
    bool RewardVideoAvailable() const override { return true; }
};

struct StubReviewPrompt final : ReviewPromptService {
    std::function<void()> request;
    void RequestReview() override {
        if (request) request();
    }
};
