#pragma once
// The two ad networks the orchestrator drives, as interfaces: the primary one (interstitials,
// banners, rewarded ads, a native ad) and the secondary one (placements shown by name). The
// game ships the house network (HouseAdNetwork) behind both; tests put doubles in its place.
//
// A network may call back from any thread. The orchestrator hands every callback to the frame
// loop before acting on it, so nothing here may assume it runs on the frame loop.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

/// Size of the banners.
enum class AdSizes { Banner = 0, SmartBanner = 1 };

/// Where a banner sits on the screen.
enum class AdPosition {
    Custom = -1,
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// ---- Primary network ---------------------------------------------------------------------------

/// A full-screen ad shown at a break in play.
class PrimaryInterstitial {
public:
    virtual ~PrimaryInterstitial() = default;
    /// Loads with an empty request (no targeting, no extras).
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    std::function<void(const std::string& error)> onAdFailedToLoad;
    std::function<void()> onAdClosed;
};

/// A video the player watches for a reward.
class PrimaryRewardedAd {
public:
    virtual ~PrimaryRewardedAd() = default;
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;

    std::function<void(const std::string& error)> onAdFailedToLoad;
    /// The player watched the video to the end.
    std::function<void()> onUserEarnedReward;
    std::function<void()> onAdClosed;
};

/// A strip at one screen position; it stays up once loaded.
class PrimaryBannerView {
public:
    virtual ~PrimaryBannerView() = default;
    virtual void load() = 0;
};

/// A native ad: an icon the game shows inside its own UI.
class PrimaryNativeAd {
public:
    virtual ~PrimaryNativeAd() = default;
    /// Texture path of the icon under content/.
    virtual std::string iconTexture() const = 0;
    /// Registers the object that shows the icon (clicks on it go to the ad).
    virtual void registerIconImageGameObject(engine::Node& node) = 0;
};

class PrimaryAdNetwork {
public:
    virtual ~PrimaryAdNetwork() = default;
    virtual void initialize(std::function<void()> onInitialized) = 0;
    virtual std::unique_ptr<PrimaryInterstitial> createInterstitial(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<PrimaryRewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<PrimaryBannerView> createBannerView(const std::string& adUnitId, AdSizes size,
                                                                AdPosition position) = 0;
    /// Builds a loader for unified native ads and loads one; `onLoaded` gets it.
    virtual void loadNativeAd(const std::string& adUnitId,
                              std::function<void(std::shared_ptr<PrimaryNativeAd>)> onLoaded) = 0;
};

// ---- Secondary network -------------------------------------------------------------------------

enum class ShowCompletionState { SKIPPED = 0, COMPLETED = 1, UNKNOWN = 2 };

class SecondaryLoadListener {
public:
    virtual ~SecondaryLoadListener() = default;
    virtual void OnSecondaryAdLoaded(const std::string& placementId) = 0;
    virtual void OnSecondaryAdFailedToLoad(const std::string& placementId, int error,
                                           const std::string& message) = 0;
};

class SecondaryShowListener {
public:
    virtual ~SecondaryShowListener() = default;
    virtual void OnSecondaryShowFailure(const std::string& placementId, int error,
                                        const std::string& message) = 0;
    virtual void OnSecondaryShowStart(const std::string& placementId) = 0;
    virtual void OnSecondaryShowClick(const std::string& placementId) = 0;
    virtual void OnSecondaryShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

class SecondaryAdNetwork {
public:
    virtual ~SecondaryAdNetwork() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual void load(const std::string& placementId, SecondaryLoadListener& listener) = 0;
    virtual void show(const std::string& placementId, SecondaryShowListener& listener) = 0;
    /// A metadata record (consent and the like): a category and key/value entries.
    virtual void setMetaData(const std::string& category,
                             const std::vector<std::pair<std::string, std::string>>& entries) = 0;
};
