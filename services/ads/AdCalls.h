#pragma once
// The run-wide ad orchestrator. It drives the primary and the secondary ad network side by side,
// serves the game's interstitial breaks and rewarded videos, and grants the reward named by a
// short key once a video has been watched to the end. Its object survives scene loads.
//
// Networks are looked up on the orchestrator's own node (any component implementing
// PrimaryAdNetwork / SecondaryAdNetwork). Their callbacks are queued and run in update(), so
// rewards and UI changes always happen on the frame loop. Nothing is asked of a network, and no
// analytics event is reported, before the player has given consent.

#include <memory>
#include <string>

#include "engine/content/Schema.h"
#include "engine/core/Event.h"
#include "engine/core/LiveList.h"
#include "engine/core/Node.h"
#include "services/ads/AdNetworks.h"
#include "services/ads/CallbackQueue.h"
#include "shell/AdService.h"

namespace engine {
class Runtime;
}  // namespace engine

class AdCalls : public engine::Component,
                public AdService,
                private SecondaryLoadListener,
                private SecondaryShowListener {
public:
    int videoAds = 0;
    std::string reward;
    static inline engine::Event<const std::string&> OnRewardCompleted;
    /// The runtime's AdCalls (listed from its creation to its destruction), or nullptr.
    static AdCalls* instance(const engine::Runtime& runtime);

    std::unique_ptr<PrimaryInterstitial> interstitial;
    std::unique_ptr<PrimaryBannerView> bannerView1;
    std::unique_ptr<PrimaryBannerView> bannerView2;
    std::unique_ptr<PrimaryRewardedAd> rewardedAd;
    bool unifiedNativeAdLoaded = false;
    std::shared_ptr<PrimaryNativeAd> nativeAd;
    engine::Ref<engine::Node> RawImg;

    std::string SecondaryIdIOS;
    std::string SecondaryIdAndroid;
    std::string _adUnitIdInterstitial;
    std::string _adUnitIdRewarded;
    bool secondaryRewardedLoaded = false;
    bool secondaryInterstitialLoaded = false;

    std::string Primary_Interstitial_Android;
    std::string Primary_Banner_Android1;
    std::string Primary_Banner_Android2;
    std::string Primary_Rewarded_Android;
    std::string Primary_Native_Android;
    std::string Primary_Interstitial_IOS;
    std::string Primary_Banner_IOS;
    std::string Primary_Rewarded_IOS;
    std::string Primary_Native_IOS;

    AdSizes _bannerType = AdSizes::Banner;
    AdPosition _bannerPosition1 = AdPosition::Bottom;
    AdPosition _bannerPosition2 = AdPosition::Top;
    bool TestAds = false;
    bool TwoBanners = false;

    /// The test identifiers every primary identifier takes in test mode.
    static constexpr const char* kTestInterstitialId = "house-test/interstitial";
    static constexpr const char* kTestBannerId = "house-test/banner";
    static constexpr const char* kTestRewardedId = "house-test/rewarded";
    static constexpr const char* kTestNativeId = "house-test/native";

    AdCalls();
    ~AdCalls() override;

    void onCreate() override;
    void onStart() override;
    void update() override;
    void onDestroy() override;

    static bool IsValidSDK();
    static bool IsValidDevice();
    bool IsAdEnabled() const;
    bool IsBannerEnabled() const;

    void RequestInterstitial();
    void CreateAndLoadRewardedAd();
    void RequestBanner1();
    void RequestBanner2();
    void RequestNativeAd();

    void ShowInterstitialPrimaryFirst();
    void ShowInterstitialSecondaryFirst();
    void ShowInterstitialPrimaryOnly();
    void ShowInterstitialSecondaryOnly();

    void RewardVideo(const std::string& key) override;
    /// The shell's interstitial: the primary network first.
    void ShowInterstitial() override { ShowInterstitialPrimaryFirst(); }
    bool RewardVideoAvailable() const override { return true; }
    void RewardUser();

    // Primary-network callbacks (run on the frame loop).
    void HandleUnifiedNativeAdLoaded(std::shared_ptr<PrimaryNativeAd> ad);
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();
    void HandleRewardedAdFailedToLoad(const std::string& error);
    void HandleOnAdFailedToLoad(const std::string& error);
    void HandleOnAdClosed();

    // Secondary-network callbacks (run on the frame loop).
    void OnSecondaryAdLoaded(const std::string& placementId) override;
    void OnSecondaryAdFailedToLoad(const std::string& placementId, int error,
                                   const std::string& message) override;
    void OnSecondaryShowFailure(const std::string& placementId, int error,
                                const std::string& message) override;
    void OnSecondaryShowStart(const std::string& placementId) override;
    void OnSecondaryShowClick(const std::string& placementId) override;
    void OnSecondaryShowComplete(const std::string& placementId, ShowCompletionState state) override;

    /// Whether the networks have been started (consent given, device able).
    bool networksStarted() const { return networksStarted_; }
    /// The queue network callbacks are posted to; drained in update().
    CallbackQueue& callbacks() { return callbacks_; }

    static void describe(engine::Schema<AdCalls>& s);

private:
    class QueuedSecondaryListener;

    void startNetworks();
    /// The secondary network on this node (looked up on first use).
    SecondaryAdNetwork* secondaryNetwork();
    void OnPrimaryInitialized();
    void loadSecondary(const std::string& placementId);
    void showSecondary(const std::string& placementId);
    void showPrimaryInterstitialOrRequest();
    void showNativeAdIfLoaded();
    void grantCoins(int amount);
    void grantLadderCoins(int amount);
    void skipLevel();
    void reportFailure(const char* entryPoint, const std::exception& e, bool prefixed, bool logged);
    void installHooks();

    PrimaryAdNetwork* primary_ = nullptr;
    SecondaryAdNetwork* secondary_ = nullptr;
    std::unique_ptr<QueuedSecondaryListener> secondaryListener_;
    CallbackQueue callbacks_;
    bool networksStarted_ = false;
    bool startPending_ = false;

private:
    engine::LiveEntry<AdCalls> live_;
};
