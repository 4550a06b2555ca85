#pragma once
// The ads the shell asks for: an interstitial between screens and rewarded videos whose reward
// the provider hands back to the screen that asked. The ad orchestrator provides it.

#include <string>

class AdService {
public:
    virtual ~AdService() = default;
    virtual void ShowInterstitial() = 0;
    /// Shows a rewarded video; `key` names the reward ("CASH 150", "2xReward", "Mode3"...).
    virtual void RewardVideo(const std::string& key) = 0;
    /// Whether a rewarded video can be asked for at all (the button greys out otherwise).
    virtual bool RewardVideoAvailable() const = 0;
};
