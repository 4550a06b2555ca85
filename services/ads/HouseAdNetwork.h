#pragma once
// The game's own ad network: it serves the game's house creatives (promotions of its robots,
// modes and levels) through the game's UI, behind both network interfaces.
//
// - An interstitial is a full-screen overlay whose close button appears after closeButtonDelay.
// - A rewarded video is a full-screen creative shown for rewardedSeconds with a countdown and a
//   skip button: skipping closes it without a reward, waiting it out earns the reward.
// - Banners are strips at their position and size; they stay up once loaded.
// - The native ad is an icon texture.
//
// Loads take loadLatency seconds of unscaled time and are filled with probability fillRate;
// a show fails with probability showFailureRate. Draws come from a stream seeded from the game
// seed. While a full-screen ad is up, game time and sound are paused; both are restored after.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Schema.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/AdNetworks.h"
#include "services/ads/FullScreenPause.h"

class HouseAdNetwork : public engine::Component, public PrimaryAdNetwork, public SecondaryAdNetwork {
public:
    float fillRate = 1.0f;
    float loadLatency = 1.0f;
    float showFailureRate = 0.0f;
    float closeButtonDelay = 2.0f;
    float rewardedSeconds = 5.0f;
    int overlaySortingOrder = 1000;
    std::vector<std::string> interstitialCreatives;
    std::vector<std::string> rewardedCreatives;
    std::vector<std::string> bannerCreatives;
    std::vector<std::string> nativeIcons;

    /// The banners on screen, in screen pixels (origin bottom-left).
    static std::vector<engine::ui::ScreenQuad> bannerRects();
    /// Publishes the strips the banners cover as the UI's and the touch controls' safe area
    /// (every frame, so a resized window or a banner gone is followed at once).
    static void publishSafeArea();
    /// Banner size in canvas units of a 1920x1080 reference (smart banners span the width).
    static constexpr float kBannerWidth = 640.0f;
    static constexpr float kBannerHeight = 100.0f;

    HouseAdNetwork();
    ~HouseAdNetwork() override;

    void onCreate() override;
    void update() override;
    void onDestroy() override;

    // PrimaryAdNetwork
    void initialize(std::function<void()> onInitialized) override;
    std::unique_ptr<PrimaryInterstitial> createInterstitial(const std::string& adUnitId) override;
    std::unique_ptr<PrimaryRewardedAd> createRewardedAd(const std::string& adUnitId) override;
    std::unique_ptr<PrimaryBannerView> createBannerView(const std::string& adUnitId, AdSizes size,
                                                        AdPosition position) override;
    void loadNativeAd(const std::string& adUnitId,
                      std::function<void(std::shared_ptr<PrimaryNativeAd>)> onLoaded) override;

    // SecondaryAdNetwork
    void initialize(const std::string& gameId, bool testMode) override;
    void load(const std::string& placementId, SecondaryLoadListener& listener) override;
    void show(const std::string& placementId, SecondaryShowListener& listener) override;
    void setMetaData(const std::string& category,
                     const std::vector<std::pair<std::string, std::string>>& entries) override;

    // The full-screen ad on show (for the player's buttons, testers and tests).
    bool fullScreenShowing() const { return overlay_ != nullptr; }
    bool closeButtonShown() const;
    bool rewardedShowing() const;
    /// Whole seconds left on the rewarded countdown.
    int secondsLeft() const;
    /// UI actions: close the interstitial (once its button is there), skip the rewarded video.
    void Close();
    void Skip();

    bool secondaryInitialized() const { return secondaryInitialized_; }
    const std::vector<std::pair<std::string, std::string>>& metaData() const { return metaData_; }

    static void describe(engine::Schema<HouseAdNetwork>& s);

private:
    struct Slot;
    struct PendingLoad {
        float remaining = 0.0f;
        std::function<void(bool filled)> done;
    };
    struct Showing;
    class Interstitial;
    class Rewarded;
    class Banner;
    class Native;

    void queueLoad(std::function<void(bool filled)> done);
    bool drawFill();
    bool drawShowFailure();
    std::string pick(const std::vector<std::string>& list);
    void openOverlay(std::unique_ptr<Showing> showing);
    void finishOverlay(bool completed);
    engine::Node* placeBanner(AdSizes size, AdPosition position);

    engine::RandomStream random_;
    std::vector<PendingLoad> loads_;
    std::vector<std::string> loadedPlacements_;
    std::unique_ptr<Showing> overlay_;
    FullScreenPause pause_;
    std::vector<std::pair<std::string, std::string>> metaData_;
    bool secondaryInitialized_ = false;
    std::vector<std::function<void()>> dueCalls_;

    static inline std::vector<engine::Ref<engine::ui::RectTransform>> banners_;
};
