/*
 * Runs the game's ads over two networks, primary and secondary, and pays out rewards for watched
 * videos. The first instance survives scene loads and holds the provider hooks; it starts the
 * networks from onStart or update once consent is given, and networksStarted_ holds back requests
 * until then. Network callbacks are queued in callbacks_ and run when update drains it, so ad
 * state and rewards change in the frame loop. RewardVideo stores the reward key, and RewardUser
 * reads it back when a video has been earned.
 */
#include "services/ads/AdCalls.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/ui/Image.h"
#include "services/ads/NativeAd.h"
#include "services/ads/VideoAd.h"
#include "services/online/Analytics.h"
#include "services/online/MetaData.h"
#include "services/online/cpManager.h"
#include "shell/ShellServices.h"
#include "shell/ZN_GameController.h"
#include "shell/ZN_LevelSelection.h"
#include "shell/ZN_PlayerSelection.h"
#include "shell/ZN_SaveData.h"

namespace {

// Placement IDs of the secondary network. onStart copies them into _adUnitIdInterstitial and
// _adUnitIdRewarded, which the secondary callbacks compare against to tell which ad they concern.
constexpr const char* kSecondaryInterstitial = "Interstitial_Android";
constexpr const char* kSecondaryRewarded = "Rewarded_Android";

/// Analytics events leave only once the player has consented (the sink drops them before that
/// too; checking here keeps the orchestrator honest whatever sink is installed).
void report(const std::string& eventName) {
    if (Analytics::consentGiven()) Analytics::report(eventName);
}

const char* flagText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

/// Passes the secondary network's listener calls to the frame loop.
class AdCalls::QueuedSecondaryListener final : public SecondaryLoadListener, public SecondaryShowListener {
public:
    explicit QueuedSecondaryListener(AdCalls& ads) : ads_(ads) {}

    void OnSecondaryAdLoaded(const std::string& id) override {
        // The strings are captured by value, because the references passed in need not outlive
        // this call while the queued work runs at a later drain.
        ads_.callbacks_.post([a = &ads_, id] { a->OnSecondaryAdLoaded(id); });
    }
    void OnSecondaryAdFailedToLoad(const std::string& id, int error, const std::string& message) override {
        ads_.callbacks_.post(
            [a = &ads_, id, error, message] { a->OnSecondaryAdFailedToLoad(id, error, message); });
    }
    void OnSecondaryShowFailure(const std::string& id, int error, const std::string& message) override {
        ads_.callbacks_.post(
            [a = &ads_, id, error, message] { a->OnSecondaryShowFailure(id, error, message); });
    }
    void OnSecondaryShowStart(const std::string& id) override {
        ads_.callbacks_.post([a = &ads_, id] { a->OnSecondaryShowStart(id); });
    }
    void OnSecondaryShowClick(const std::string& id) override {
        ads_.callbacks_.post([a = &ads_, id] { a->OnSecondaryShowClick(id); });
    }
    void OnSecondaryShowComplete(const std::string& id, ShowCompletionState state) override {
        ads_.callbacks_.post([a = &ads_, id, state] { a->OnSecondaryShowComplete(id, state); });
    }

private:
    AdCalls& ads_;
};

// ---- Life cycle --------------------------------------------------------------------------------

AdCalls* AdCalls::instance(const engine::Runtime& runtime) {
    return runtime.singleIfAny<AdCalls>();
}

AdCalls::AdCalls() = default;
// Defined here, where QueuedSecondaryListener is a complete type, as the unique_ptr that owns the
// listener needs for its deletion.
AdCalls::~AdCalls() = default;

void AdCalls::onCreate() {
    // A second copy, for example from a scene loaded again, destroys its own node and returns
    // before joining live_ or installing hooks, so the first one stays in charge.
    if (AdCalls* first = instance(*runtime()); first && first != this) {
        node()->destroy();
        return;
    }
    live_.join(*this);
    runtime()->keepAcrossLoads(*node());
    secondaryListener_ = std::make_unique<QueuedSecondaryListener>(*this);
    installHooks();
}

void AdCalls::onDestroy() {
    // A duplicate that never joined live_ must stop here, or it would remove the hooks that belong
    // to the surviving instance.
    if (!live_.listed()) return;
    live_.leave();
    ShellServices::adProvider().remove(*this);
    SecondaryNetworkConsent::SetMetaData.clear();
}

void AdCalls::installHooks() {
    ShellServices::adProvider().install(*this, *this);
    // The consent record goes to the secondary network as it is; it carries nothing about ads
    // the player would see, so it is handed over before the networks start.
    SecondaryNetworkConsent::SetMetaData.install(*this, [this](const MetaData& record) {
        if (auto* network = secondaryNetwork()) network->setMetaData(record.category, record.entries);
    });
    // Consent recorded before the hook was installed would otherwise never reach the network, so
    // it is replayed once here.
    if (SecondaryNetworkConsent::given) SecondaryNetworkConsent::SetMetaData(*SecondaryNetworkConsent::given);
}

SecondaryAdNetwork* AdCalls::secondaryNetwork() {
    // Searched on demand because installHooks can need the network during onCreate, before onStart
    // has looked for it. A failed search is not remembered, so the next call looks again.
    if (!secondary_) {
        for (const auto& c : node()->components())
            if (auto* s = dynamic_cast<SecondaryAdNetwork*>(c.get())) return secondary_ = s;
    }
    return secondary_;
}

void AdCalls::onStart() {
    if (instance(*runtime()) != this) return;
    // The test IDs replace the configured ones before any request can read them, since requests
    // need networksStarted_, which is set later.
    if (TestAds) {
        Primary_Interstitial_Android = Primary_Interstitial_IOS = kTestInterstitialId;
        Primary_Banner_Android1 = Primary_Banner_Android2 = Primary_Banner_IOS = kTestBannerId;
        Primary_Native_Android = Primary_Native_IOS = kTestNativeId;
        Primary_Rewarded_Android = Primary_Rewarded_IOS = kTestRewardedId;
    }
    _adUnitIdInterstitial = kSecondaryInterstitial;
    _adUnitIdRewarded = kSecondaryRewarded;
    // The first component that implements each interface wins. A network with no component stays
    // null, and the calls that would use it do nothing.
    for (const auto& c : node()->components()) {
        if (!primary_) primary_ = dynamic_cast<PrimaryAdNetwork*>(c.get());
        if (!secondary_) secondary_ = dynamic_cast<SecondaryAdNetwork*>(c.get());
    }
    // The networks start once the player has consented; until then nothing is asked of them.
    startPending_ = true;
    if (Analytics::consentGiven())
        startNetworks();
    else
        engine::log::info("Ads: waiting for the player's consent before starting the ad networks");
}

void AdCalls::startNetworks() {
    // Cleared first so that update does not start the networks a second time.
    startPending_ = false;
    // Set whether or not a network passes the checks below; it records that consent has been acted
    // on, not that a network is ready.
    networksStarted_ = true;
    // The secondary network needs both the system check and the memory check, while the primary
    // one needs only the system check. A device with 900 MB can therefore still get primary ads.
    if (IsValidSDK() && IsValidDevice() && secondary_) secondary_->initialize(SecondaryIdAndroid, TestAds);
    if (IsValidSDK() && primary_) {
        // Initialisation may finish at any later time, so its result goes through the queue and
        // the first requests are made from update.
        primary_->initialize([this, alive = engine::Ref<AdCalls>(this)] {
            callbacks_.post([this, alive] {
                if (alive) OnPrimaryInitialized();
            });
        });
    }
}

void AdCalls::OnPrimaryInitialized() {
    // Requested ahead of the IsAdEnabled test, so rewarded videos stay available when
    // interstitials and banners are switched off remotely. Banners need both switches on.
    CreateAndLoadRewardedAd();
    if (!IsAdEnabled()) return;
    RequestInterstitial();
    if (!IsBannerEnabled()) return;
    RequestBanner1();
    if (TwoBanners) RequestBanner2();
}

void AdCalls::update() {
    if (instance(*runtime()) != this) return;
    // The order matters within a frame: consent is noticed first, then queued callbacks run, then
    // the native ad is shown. An ad whose load callback is drained here thus appears in the same
    // frame.
    if (startPending_ && Analytics::consentGiven()) startNetworks();
    callbacks_.drain();
    showNativeAdIfLoaded();
}

// ---- Device and remote checks ------------------------------------------------------------------

bool AdCalls::IsValidSDK() {
    const auto& device = engine::platform::deviceInfo();
    // rfind with position 0 is a prefix test. "Android OS 8.1.0" with 2047 MB is refused, the same
    // system with 2048 MB passes, and other systems pass whatever their memory.
    const bool weakOldAndroid =
        device.operatingSystem.rfind("Android OS 8.1.0", 0) == 0 && device.systemMemoryMb < 2048;
    // Every call sends an event, so a path that checks twice reports twice: startNetworks does so
    // when the first check passes.
    report(weakOldAndroid ? "InValidSDK" : "ValidSDK");
    return !weakOldAndroid;
}

bool AdCalls::IsValidDevice() {
    // Exactly 1024 MB is enough. As with IsValidSDK, asking has the side effect of an analytics
    // event.
    const bool enough = engine::platform::deviceInfo().systemMemoryMb >= 1024;
    report(enough ? "ValidDevice" : "InValidDevice");
    return enough;
}

bool AdCalls::IsAdEnabled() const {
    engine::log::debug("ISADENALBLE");
    const cpManager* cp = cpManager::instance(*runtime());
    // Ads are on unless the remote settings say otherwise: with no cpManager, or with its flag
    // unset, the answer is true. After that the version must be below AdsVersionID, so against 12
    // version 11 shows ads and version 12 does not.
    return !cp || !cp->isAdBackendCall || cp->versionID < cp->AdsVersionID;
}

bool AdCalls::IsBannerEnabled() const {
    engine::log::debug("ISBANNERENABLE");
    const cpManager* cp = cpManager::instance(*runtime());
    // Defaults to on in the same way. Once the flag is set only these two spellings count, so
    // "TRUE" or an empty status turns banners off.
    return !cp || !cp->isAdBackendCall || cp->getBannerStatus == "true" || cp->getBannerStatus == "True";
}

// ---- Primary requests --------------------------------------------------------------------------

void AdCalls::RequestInterstitial() {
    if (!networksStarted_ || !primary_ || !IsValidSDK()) return;
    // Takes the place of the ad held before, so this is called when that one is closed, missing or
    // not loaded.
    interstitial = primary_->createInterstitial(Primary_Interstitial_Android);
    PrimaryInterstitial* ad = interstitial.get();
    ad->load();
    const engine::Ref<AdCalls> alive(this);
    ad->onAdFailedToLoad = [this, alive](const std::string& error) {
        callbacks_.post([this, alive, error] {
            if (alive) HandleOnAdFailedToLoad(error);
        });
    };
    ad->onAdClosed = [this, alive] {
        callbacks_.post([this, alive] {
            if (alive) HandleOnAdClosed();
        });
    };
}

void AdCalls::CreateAndLoadRewardedAd() {
    if (!networksStarted_ || !primary_ || !IsValidSDK()) return;
    // Replaces the rewarded ad held so far. It runs after initialisation, after a video closes,
    // and from RewardVideo when no primary video was ready.
    rewardedAd = primary_->createRewardedAd(Primary_Rewarded_Android);
    PrimaryRewardedAd* ad = rewardedAd.get();
    const engine::Ref<AdCalls> alive(this);
    ad->onAdFailedToLoad = [this, alive](const std::string& error) {
        callbacks_.post([this, alive, error] {
            if (alive) HandleRewardedAdFailedToLoad(error);
        });
    };
    // The reward touches save data and open screens, so it is queued for update instead of being
    // granted inside the network's callback.
    ad->onUserEarnedReward = [this, alive] {
        callbacks_.post([this, alive] {
            if (alive) HandleUserEarnedReward();
        });
    };
    ad->onAdClosed = [this, alive] {
        callbacks_.post([this, alive] {
            if (alive) HandleRewardedAdClosed();
        });
    };
    // Loading starts after the handlers are attached, so even a failure reported during the call
    // reaches them.
    ad->load();
}

void AdCalls::RequestBanner1() {
    if (!networksStarted_ || !primary_ || !IsValidSDK()) return;
    engine::log::debug("Banner Ad 1 Req");
    bannerView1 = primary_->createBannerView(Primary_Banner_Android1, _bannerType, _bannerPosition1);
    bannerView1->load();
}

void AdCalls::RequestBanner2() {
    if (!networksStarted_ || !primary_ || !IsValidSDK()) return;
    engine::log::debug("Banner Ad 2 Req");
    bannerView2 = primary_->createBannerView(Primary_Banner_Android2, _bannerType, _bannerPosition2);
    bannerView2->load();
}

void AdCalls::RequestNativeAd() {
    if (!networksStarted_ || !primary_ || !IsValidSDK()) return;
    const engine::Ref<AdCalls> alive(this);
    primary_->loadNativeAd(Primary_Native_Android, [this, alive](std::shared_ptr<PrimaryNativeAd> ad) {
        // The ad is moved into the queued call, which keeps it alive until
        // HandleUnifiedNativeAdLoaded stores it in nativeAd.
        callbacks_.post([this, alive, ad = std::move(ad)] {
            if (alive) HandleUnifiedNativeAdLoaded(ad);
        });
    });
}

// ---- Interstitial entry points -----------------------------------------------------------------

void AdCalls::loadSecondary(const std::string& placementId) {
    // Before consent, or without a secondary network, the request is dropped, not postponed; the
    // caller has to ask again.
    if (networksStarted_ && secondary_) secondary_->load(placementId, *secondaryListener_);
}

void AdCalls::showSecondary(const std::string& placementId) {
    if (networksStarted_ && secondary_) secondary_->show(placementId, *secondaryListener_);
}

void AdCalls::showPrimaryInterstitialOrRequest() {
    // When nothing is loaded this call shows no ad. It only requests one, which a later call can
    // show.
    if (interstitial && interstitial->isLoaded())
        interstitial->show();
    else
        RequestInterstitial();
}

// With `prefixed`, an error "timeout" in RewardVideo is reported as "RewardVideo timeout",
// otherwise as plain "timeout". `logged` also writes the bare message to the debug log.
void AdCalls::reportFailure(const char* entryPoint, const std::exception& e, bool prefixed, bool logged) {
    report(prefixed ? std::string(entryPoint) + " " + e.what() : std::string(e.what()));
    if (logged) engine::log::debug("{}", e.what());
}

void AdCalls::ShowInterstitialPrimaryFirst() {
    engine::log::debug("SHOWINTERSTITIALPRIMARYFIRST");
    if (!IsValidSDK()) return;
    // Errors derived from std::exception end in an analytics event here, so a failing ad does not
    // interrupt the game code that asked for it. The other entry points follow the same pattern.
    try {
        if (!IsAdEnabled()) return;
        if (interstitial && interstitial->isLoaded()) {
            interstitial->show();
            return;
        }
        // The primary ad asked for here is for a later call; the secondary network fills the
        // present one, if the device has enough memory for it.
        RequestInterstitial();
        if (IsValidDevice()) showSecondary(_adUnitIdInterstitial);
    } catch (const std::exception& e) {
        reportFailure("ShowInterstitialPrimaryFirst", e, true, false);
    }
}

void AdCalls::ShowInterstitialSecondaryFirst() {
    engine::log::debug("SHOWINTERSTITIALSECONDARYFIRST");
    if (!IsValidSDK()) return;
    try {
        if (!IsAdEnabled()) return;
        // The flag is set by OnSecondaryAdLoaded and cleared by OnSecondaryAdFailedToLoad. While
        // it is false the primary network takes over.
        if (IsValidDevice() && secondaryInterstitialLoaded)
            showSecondary(_adUnitIdInterstitial);
        else
            showPrimaryInterstitialOrRequest();
    } catch (const std::exception& e) {
        reportFailure("ShowInterstitialSecondaryFirst", e, false, true);
    }
}

void AdCalls::ShowInterstitialPrimaryOnly() {
    engine::log::debug("SHOWINTERSTITIALPRIMARYONLY");
    if (!IsValidSDK()) return;
    try {
        if (!IsAdEnabled()) return;
        // The secondary network is not tried here, so a call made before the primary ad has loaded
        // shows nothing.
        showPrimaryInterstitialOrRequest();
    } catch (const std::exception& e) {
        reportFailure("ShowInterstitialPrimaryOnly", e, true, true);
    }
}

void AdCalls::ShowInterstitialSecondaryOnly() {
    engine::log::debug("SHOWINTERSTITIALSECONDARYONLY");
    if (!IsValidSDK()) return;
    try {
        // Devices below the memory limit fall back to the primary network, because startNetworks
        // does not initialise the secondary one there.
        if (IsValidDevice())
            showSecondary(_adUnitIdInterstitial);
        else
            showPrimaryInterstitialOrRequest();
    } catch (const std::exception& e) {
        reportFailure("ShowInterstitialSecondaryOnly", e, true, true);
    }
}

// ---- Rewarded videos ---------------------------------------------------------------------------

void AdCalls::RewardVideo(const std::string& key) {
    try {
        // Stored for RewardUser, which runs in a later frame and is given no key by the network
        // callbacks.
        reward = key;
        // A device that is refused ads gets the reward straight away, with no video.
        if (!IsValidSDK()) {
            RewardUser();
            return;
        }
        // Without consent there is neither a video nor a reward; the player has to ask again after
        // consenting.
        if (!networksStarted_) {
            engine::log::info("Ads: no video for '{}': the ad networks start once the player has consented",
                              key);
            return;
        }
        // A loaded primary video is preferred, and its own close handler requests the next one, so
        // nothing more is needed on this path.
        if (rewardedAd && rewardedAd->isLoaded()) {
            rewardedAd->show();
            return;
        }
        // With neither video ready, the first request only starts loading both. A second request
        // then plays the primary one if it has loaded, else the secondary one.
        if (IsValidDevice()) {
            if (secondaryRewardedLoaded)
                showSecondary(_adUnitIdRewarded);
            else
                loadSecondary(_adUnitIdRewarded);
        }
        // Reached whenever the primary video was not ready, even if a secondary one has just been
        // shown, so that the primary can serve the next request.
        CreateAndLoadRewardedAd();
    } catch (const std::exception& e) {
        reportFailure("RewardVideo", e, true, true);
    }
}

void AdCalls::HandleUserEarnedReward() {
    // Paid when the network reports the reward as earned. Closing the video is a separate callback
    // that only requests a replacement.
    RewardUser();
}

void AdCalls::HandleRewardedAdClosed() {
    CreateAndLoadRewardedAd();
}

// A failed load is not retried here, which avoids a request loop while the device is offline. The
// next RewardVideo call requests again.
void AdCalls::HandleRewardedAdFailedToLoad(const std::string&) {}

// No retry here either; the next call that wants a primary interstitial and finds none loaded
// requests a new one.
void AdCalls::HandleOnAdFailedToLoad(const std::string&) {}

void AdCalls::HandleOnAdClosed() {
    // Loads the next interstitial as soon as one is closed, so that it has time to arrive before
    // the next show.
    RequestInterstitial();
}

// ---- Secondary callbacks -----------------------------------------------------------------------

void AdCalls::OnSecondaryAdLoaded(const std::string& placementId) {
    // Each placement has its own flag, and a placement ID that matches neither constant changes
    // nothing.
    if (placementId == _adUnitIdRewarded) {
        secondaryRewardedLoaded = true;
        engine::log::debug("{}", flagText(secondaryRewardedLoaded));
    }
    if (placementId == _adUnitIdInterstitial) {
        secondaryInterstitialLoaded = true;
        engine::log::debug("{}", flagText(secondaryInterstitialLoaded));
    }
}

void AdCalls::OnSecondaryAdFailedToLoad(const std::string& placementId, int, const std::string&) {
    if (placementId == _adUnitIdRewarded) {
        // With the flag down, RewardVideo goes back to loading this placement instead of showing
        // it.
        secondaryRewardedLoaded = false;
        engine::log::debug("{}", flagText(secondaryRewardedLoaded));
    }
    if (placementId == _adUnitIdInterstitial) {
        secondaryInterstitialLoaded = false;
        engine::log::debug("{}", flagText(secondaryInterstitialLoaded));
    }
}

void AdCalls::OnSecondaryShowFailure(const std::string& placementId, int, const std::string&) {
    // A failed show leads to a load of the same placement. For the interstitial this is how
    // loading begins: a show without a loaded ad fails, the load follows, and OnSecondaryAdLoaded
    // then raises the flag that ShowInterstitialSecondaryFirst tests.
    if (placementId == _adUnitIdRewarded || placementId == _adUnitIdInterstitial) loadSecondary(placementId);
}

void AdCalls::OnSecondaryShowStart(const std::string&) {}

void AdCalls::OnSecondaryShowClick(const std::string&) {}

void AdCalls::OnSecondaryShowComplete(const std::string& placementId, ShowCompletionState state) {
    // Only a rewarded video watched to the end pays out. Interstitials, and videos that end in
    // another state, leave here without a reward.
    if (placementId != _adUnitIdRewarded || state != ShowCompletionState::COMPLETED) return;
    RewardUser();
    loadSecondary(_adUnitIdRewarded);
}

// ---- Rewards -----------------------------------------------------------------------------------

void AdCalls::grantCoins(int amount) {
    ZN_SaveData::Instance().addCoins(amount);
}

void AdCalls::grantLadderCoins(int amount) {
    // Counts the video and notifies VideoAd as well as paying, unlike plain grantCoins. "CASH 400"
    // adds 400 coins and one to videoAds, while "CASH 150" and "500" only add coins.
    ++videoAds;
    grantCoins(amount);
    if (VideoAd::instance(*runtime())) VideoAd::instance(*runtime())->VideoWatched();
}

void AdCalls::RewardUser() {
    // Listeners hear the key before anything is granted, and also when the key is unknown or its
    // screen has closed.
    if (!OnRewardCompleted.empty()) OnRewardCompleted.invoke(reward);
    // A screen the player left while the video played is not there to take its reward.
    const auto gone = [this](const char* screen) {
        engine::log::warn("Ads: reward '{}' not granted: the {} is no longer open", reward, screen);
    };
    // The key decides the reward by exact match. An unknown key falls through the whole chain and
    // grants nothing, so a new reward needs its own branch here.
    if (reward == "buyWithWatchVideo") {
        if (ZN_PlayerSelection::instance(*runtime()))
            ZN_PlayerSelection::instance(*runtime())->buyWithWatchVideo();
        else
            gone("robot-selection screen");
    } else if (reward == "Mode3" || reward == "Mode4") {
        // Both keys share this branch: "Mode3" unlocks mode 3 and, since nothing else gets here,
        // the other case is "Mode4".
        if (ZN_LevelSelection::instance(*runtime()))
            ZN_LevelSelection::instance(*runtime())->unlockMode(reward == "Mode3" ? 3 : 4);
        else
            gone("level-selection screen");
    } else if (reward == "2xReward") {
        if (ZN_GameController::instance(*runtime()))
            ZN_GameController::instance(*runtime())->doubleTheReward();
        else
            gone("gameplay screen");
    } else if (reward == "500") {
        grantCoins(500);
    } else if (reward == "CASH 200") {
        engine::log::debug("incremnt");
        // Has the same effect as grantLadderCoins(200), with log lines around the payment.
        ++videoAds;
        grantCoins(200);
        engine::log::debug("coin");
        if (VideoAd::instance(*runtime())) VideoAd::instance(*runtime())->VideoWatched();
    } else if (reward == "CASH 400") {
        grantLadderCoins(400);
    } else if (reward == "CASH 600") {
        grantLadderCoins(600);
    } else if (reward == "CASH 800") {
        grantLadderCoins(800);
    } else if (reward == "CASH 1000") {
        grantLadderCoins(1000);
    } else if (reward == "CASH 150") {
        grantCoins(150);
    } else if (reward == "skiplevel") {
        // The controller is looked up when the reward is paid, not when the video was requested,
        // since the scene may have changed in between.
        if (ZN_GameController::instance(*runtime()))
            ZN_GameController::instance(*runtime())->skipLevelReward();
        else
            gone("gameplay screen");
    }
}

// ---- Native ad ---------------------------------------------------------------------------------

void AdCalls::HandleUnifiedNativeAdLoaded(std::shared_ptr<PrimaryNativeAd> ad) {
    engine::log::debug("Unified native ad loaded.");
    nativeAd = std::move(ad);
    // Raised last and consumed by showNativeAdIfLoaded, which update calls right after draining
    // the queue.
    unifiedNativeAdLoaded = true;
}

void AdCalls::showNativeAdIfLoaded() {
    if (!unifiedNativeAdLoaded) return;
    // Lowered before any other test, so each loaded ad is placed at most once. If RawImg is unset
    // at that moment, the ad stays in nativeAd but is not shown.
    unifiedNativeAdLoaded = false;
    if (!nativeAd) return;
    if (RawImg) {
        if (auto* image = RawImg->getComponent<engine::ui::RawImage>()) {
            image->texture = nativeAd->iconTexture();
            // Opaque white leaves the icon's own colours untinted and undoes any transparent
            // placeholder colour.
            image->color = glm::vec4(1.0f);
        }
        if (auto* host = RawImg->getComponent<NativeAd>(); host && host->AdsText)
            host->AdsText->setActive(true);
        // Registered after the texture is set, and even when RawImg has no RawImage component, so
        // the network is told which object stands for the icon.
        nativeAd->registerIconImageGameObject(*RawImg);
    }
}

void AdCalls::describe(engine::Schema<AdCalls>& s) {
    // These names tie saved content to the members, so renaming one here breaks content that uses
    // it. The secondary placement IDs are not listed because onStart sets them from constants.
    s.field("RawImg", &AdCalls::RawImg)
        .field("SecondaryIdIOS", &AdCalls::SecondaryIdIOS)
        .field("SecondaryIdAndroid", &AdCalls::SecondaryIdAndroid)
        .field("Primary_Interstitial_Android", &AdCalls::Primary_Interstitial_Android)
        .field("Primary_Banner_Android1", &AdCalls::Primary_Banner_Android1)
        .field("Primary_Banner_Android2", &AdCalls::Primary_Banner_Android2)
        .field("Primary_Rewarded_Android", &AdCalls::Primary_Rewarded_Android)
        .field("Primary_Native_Android", &AdCalls::Primary_Native_Android)
        .field("Primary_Interstitial_IOS", &AdCalls::Primary_Interstitial_IOS)
        .field("Primary_Banner_IOS", &AdCalls::Primary_Banner_IOS)
        .field("Primary_Rewarded_IOS", &AdCalls::Primary_Rewarded_IOS)
        .field("Primary_Native_IOS", &AdCalls::Primary_Native_IOS)
        .field("_bannerType", &AdCalls::_bannerType)
        .field("_bannerPosition1", &AdCalls::_bannerPosition1)
        .field("_bannerPosition2", &AdCalls::_bannerPosition2)
        .field("TestAds", &AdCalls::TestAds)
        .field("TwoBanners", &AdCalls::TwoBanners)
        .operation("ShowInterstitialPrimaryFirst", &AdCalls::ShowInterstitialPrimaryFirst)
        .operation("ShowInterstitialSecondaryFirst", &AdCalls::ShowInterstitialSecondaryFirst)
        .operation("ShowInterstitialPrimaryOnly", &AdCalls::ShowInterstitialPrimaryOnly)
        .operation("ShowInterstitialSecondaryOnly", &AdCalls::ShowInterstitialSecondaryOnly)
        .operation("RewardVideo", &AdCalls::RewardVideo);
}
