#pragma once
// How the shell reaches the run-wide services that come from subsystems built on top of it (the
// ad orchestrator, the review prompt, the mission world's police spawner). Each service installs
// its entry points with itself as the owner; a hook whose service has been destroyed reads as
// absent, and callers skip it.

#include <string>

#include "shell/ServiceHook.h"

namespace engine {
class Node;
}

struct ShellServices {
    /// The orchestrator's ShowInterstitialPrimaryFirst.
    static inline ServiceHook<void()> showInterstitial;
    /// The orchestrator's RewardVideo(key).
    static inline ServiceHook<void(const std::string& key)> rewardVideo;
    /// The review-prompt service's RequestReview.
    static inline ServiceHook<void()> requestReview;
    /// The police-car object of the mission world's police spawner.
    static inline ServiceHook<engine::Node*()> policeCar;

    /// Clears every entry point (tests start from a run with no services).
    static void clear() {
        showInterstitial.clear();
        rewardVideo.clear();
        requestReview.clear();
        policeCar.clear();
    }
};
