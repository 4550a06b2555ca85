#pragma once
// How the shell reaches the run-wide services that come from subsystems built on top of it (the
// ad orchestrator, the review prompt, the mission world's police spawner). Each service installs
// its entry points while it lives and clears them when it goes; an empty entry point means the
// service does not exist, and callers skip it.

#include <functional>
#include <string>

namespace engine {
class Node;
}

struct ShellServices {
    /// The orchestrator's ShowInterstitialPrimaryFirst.
    static inline std::function<void()> showInterstitial;
    /// The orchestrator's RewardVideo(key).
    static inline std::function<void(const std::string& key)> rewardVideo;
    /// The review-prompt service's RequestReview.
    static inline std::function<void()> requestReview;
    /// The police-car object of the mission world's police spawner.
    static inline std::function<engine::Node*()> policeCar;

    /// Clears every entry point (tests start from a run with no services).
    static void clear() {
        showInterstitial = nullptr;
        rewardVideo = nullptr;
        requestReview = nullptr;
        policeCar = nullptr;
    }
};
