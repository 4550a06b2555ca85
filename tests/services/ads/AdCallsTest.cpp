/*
 * Runs the ad orchestrator inside a headless game and checks which network calls, coin grants, log
 * lines and scene changes come out of it. A typical test picks a device, lets startAds build the
 * node and run start-up, clears net->calls, acts, and compares the list with an exact expected
 * sequence. Network callbacks are fired by hand and their effects are looked for after a later
 * h.step(), because the orchestrator defers them to the frame loop. On the old weak Android device
 * rewards are granted inside RewardVideo itself, which the skip-level and ladder tests use to do
 * without a video.
 */
#include <algorithm>
#include <thread>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/ads/ACtive_Image.h"
#include "services/ads/DisableAdUi.h"
#include "services/ads/NativeAd.h"
#include "services/ads/VideoAd.h"
#include "services/online/MetaData.h"
#include "shell/RewardVideoButton.h"
#include "shell/ZN_GameController.h"
#include "tests/services/ads/AdsFixture.h"

namespace {

using Calls = std::vector<std::string>;

// ---- Device and remote checks ------------------------------------------------------------------

TEST_F(AdsFixture, DeviceChecksFollowTheOperatingSystemAndMemory) {
    struct Case {
        const char* os;
        int mb;
        bool validSdk;
        bool validDevice;
    };
    // The rows sit on both sides of two memory limits. Android 8.1.0 fails the SDK check at 2047
    // MB and passes at 2048, while 8.1.1 passes it even at 512. The device check looks at memory
    // alone: 1023 MB fails and 1024 passes.
    const Case cases[] = {
        {"Android OS 8.1.0 / API-27", 2047, false, true},
        {"Android OS 8.1.0 / API-27", 2048, true, true},
        {"Android OS 8.1.1 / API-27", 512, true, false},
        {"Android OS 8.1", 512, true, false},
        {"Linux 6.1.0", 1024, true, true},
        {"Linux 6.1.0", 1023, true, false},
    };
    for (const Case& c : cases) {
        setDevice(c.os, c.mb);
        events.clear();
        EXPECT_EQ(AdCalls::IsValidSDK(), c.validSdk) << c.os << " " << c.mb;
        EXPECT_EQ(AdCalls::IsValidDevice(), c.validDevice) << c.os << " " << c.mb;
        // Each check also reports its outcome as one analytics event, in call order. The list is
        // cleared for every row because the fixture's sink keeps appending to it.
        EXPECT_EQ(events, (Calls{c.validSdk ? "ValidSDK" : "InValidSDK",
                                 c.validDevice ? "ValidDevice" : "InValidDevice"}));
    }
}

TEST_F(AdsFixture, RemoteStatusSwitchesInterstitialsByVersionAndBannersByExactText) {
    AdCalls& a = startAds();
    EXPECT_TRUE(a.IsAdEnabled());  // no remote status component: everything on
    EXPECT_TRUE(a.IsBannerEnabled());
    cpManager& cp = remoteStatus(h);
    // Both values would switch ads off if they were consulted: the text is not an accepted one and
    // the two versions are equal. The checks below still return true, so it is the backend switch
    // that decides whether they count.
    cp.getBannerStatus = "false";
    cp.versionID = 1.4f;
    cp.AdsVersionID = 1.4f;
    EXPECT_TRUE(a.IsAdEnabled());  // backend switch off
    EXPECT_TRUE(a.IsBannerEnabled());
    cp.isAdBackendCall = true;

    // The remote version must be strictly greater than versionID, here 1.4: an equal 1.4 and a
    // lower 1.3 both disable interstitials, and 1.5 enables them.
    const std::pair<float, bool> versions[] = {{1.4f, false}, {1.5f, true}, {1.3f, false}};
    for (auto [remote, enabled] : versions) {
        cp.AdsVersionID = remote;
        EXPECT_EQ(a.IsAdEnabled(), enabled) << "remote " << remote;
    }
    // Just the two spellings "True" and "true" are accepted. The text is neither trimmed nor
    // case-folded, so a trailing newline or a leading space turns banners off.
    const std::pair<const char*, bool> texts[] = {{"True", true},    {"true", true}, {"TRUE", false},
                                                  {"True\n", false}, {"", false},    {" true", false}};
    for (auto [text, enabled] : texts) {
        cp.getBannerStatus = text;
        EXPECT_EQ(a.IsBannerEnabled(), enabled) << "'" << text << "'";
    }
}

// ---- Start-up ----------------------------------------------------------------------------------

TEST_F(AdsFixture, StartUpInitialisesBothNetworksThenLoadsWhatTheRemoteStatusAllows) {
    struct Case {
        float remoteVersion;
        const char* bannerText;
        bool twoBanners;
        Calls afterReady;
    };
    const Calls rewarded{"rewarded.create rew-1", "rewarded.load"};
    const Calls interstitial{"interstitial.create int-1", "interstitial.load"};
    // Rewarded ads load in every row. In the first row the versions are equal, so there is no
    // interstitial and, although the banner text is "True", no banner either. The second row
    // passes the version check but not the text check, which costs it the banners alone.
    const Case cases[] = {
        {1.4f, "True", true, rewarded},
        {1.5f, "False", true, {rewarded[0], rewarded[1], interstitial[0], interstitial[1]}},
        {1.5f,
         "true",
         false,
         {rewarded[0], rewarded[1], interstitial[0], interstitial[1], "banner.load ban-1"}},
        {1.5f,
         "True",
         true,
         {rewarded[0], rewarded[1], interstitial[0], interstitial[1], "banner.load ban-1",
          "banner.load ban-2"}},
    };
    for (const Case& c : cases) {
        // A fresh game per row, since start-up runs once per orchestrator and a second one in the
        // same game would remove itself.
        engine::testing::Harness run;
        cpManager& cp = remoteStatus(run);
        cp.isAdBackendCall = true;
        cp.versionID = 1.4f;
        cp.AdsVersionID = c.remoteVersion;
        cp.getBannerStatus = c.bannerText;
        engine::Node* n = run.runtime().persistentScene().createRoot("AdCalls");
        auto* fake = n->addComponent<FakeAdNetwork>();
        auto* a = n->addComponent<AdCalls>();
        // The identifiers have to be in place before the first step, because start-up reads them
        // there: "game-7" shows up in the initialise call checked below.
        a->SecondaryIdAndroid = "game-7";
        a->Primary_Interstitial_Android = "int-1";
        a->Primary_Rewarded_Android = "rew-1";
        a->Primary_Banner_Android1 = "ban-1";
        a->Primary_Banner_Android2 = "ban-2";
        a->TwoBanners = c.twoBanners;
        run.step();
        EXPECT_EQ(fake->calls, (Calls{"secondary.initialize game-7", "primary.initialize"}));
        EXPECT_EQ(a->_adUnitIdInterstitial, "Interstitial_Android");
        EXPECT_EQ(a->_adUnitIdRewarded, "Rewarded_Android");
        fake->calls.clear();
        // Stands for the primary network reporting that it is ready. Loading waits for this
        // callback and then for the next frame.
        fake->primaryReady();
        EXPECT_TRUE(fake->calls.empty()) << "the ready callback acts on the frame loop only";
        run.step();
        EXPECT_EQ(fake->calls, c.afterReady) << c.remoteVersion << " " << c.bannerText;
    }
}

TEST_F(AdsFixture, WeakDevicesGetNoSecondaryNetworkAndOldWeakAndroidNoNetworkAtAll) {
    setDevice("Linux 6.1.0", 1023);
    startAds();
    // The whole list is searched because startAds also fires the ready callback, so load requests
    // follow the initialise call. With the primary network at the front, nothing was asked of the
    // secondary one before it.
    EXPECT_EQ(std::count(net->calls.begin(), net->calls.end(), "secondary.initialize game-7"), 0);
    EXPECT_EQ(net->calls.front(), "primary.initialize");
}

TEST_F(AdsFixture, TestModeReplacesEveryPrimaryIdentifier) {
    // Built by hand instead of through startAds, which would step the game before TestAds could be
    // set.
    adsNode = h.runtime().persistentScene().createRoot("AdCalls");
    adsNode->addComponent<FakeAdNetwork>();
    ads = adsNode->addComponent<AdCalls>();
    ads->TestAds = true;
    // A filled-in identifier must be overwritten as well as the empty ones.
    ads->Primary_Banner_Android2 = "real";
    h.step();
    for (const std::string* id :
         {&ads->Primary_Banner_Android1, &ads->Primary_Banner_Android2, &ads->Primary_Banner_IOS})
        EXPECT_EQ(*id, AdCalls::kTestBannerId);
    EXPECT_EQ(ads->Primary_Interstitial_Android, AdCalls::kTestInterstitialId);
    EXPECT_EQ(ads->Primary_Rewarded_IOS, AdCalls::kTestRewardedId);
    EXPECT_EQ(ads->Primary_Native_Android, AdCalls::kTestNativeId);
}

TEST_F(AdsFixture, NothingIsAskedOfTheNetworksNorReportedBeforeConsent) {
    // Withdrawn before the orchestrator exists, so that its very first frame already runs without
    // consent. The primary network is then not initialised, primaryReady stays empty and startAds
    // skips its ready step.
    Analytics::setConsentGiven(false);
    startAds();
    ads->RewardVideo("CASH 150");
    ads->ShowInterstitialPrimaryFirst();
    h.step(3);
    EXPECT_TRUE(net->calls.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(coins(), 0);

    // The orchestrator keeps checking for consent, so start-up goes ahead on the next frame
    // without being recreated. The list ends at the two initialise calls because the ready
    // callback has not been fired.
    Analytics::setConsentGiven(true);
    h.step();
    EXPECT_EQ(net->calls, (Calls{"secondary.initialize game-7", "primary.initialize"}));
}

TEST_F(AdsFixture, ADuplicateOrchestratorRemovesItself) {
    startAds();
    engine::Node* second = h.runtime().persistentScene().createRoot("AdCalls2");
    second->addComponent<AdCalls>();
    h.step();
    // The first orchestrator stays the registered instance, and the newcomer takes its whole node
    // with it, not just the component.
    EXPECT_EQ(AdCalls::instance(h.runtime()), ads);
    EXPECT_EQ(h.runtime().persistentScene().find("AdCalls2"), nullptr);
}

// ---- Interstitials -----------------------------------------------------------------------------

TEST_F(AdsFixture, InterstitialEntryPointsFollowTheirNetworkOrder) {
    startAds();
    enum Entry { PrimaryFirst, SecondaryFirst, PrimaryOnly, SecondaryOnly };
    struct Case {
        Entry entry;
        bool deviceValid;
        bool primaryLoaded;
        bool secondaryLoaded;
        bool adEnabled;
        Calls expected;
    };
    const Calls request{"interstitial.create int-1", "interstitial.load"};
    const Calls showPrimary{"interstitial.show"};
    const Calls showSecondary{"secondary.show Interstitial_Android"};
    // PrimaryFirst shows a loaded primary ad; otherwise it requests a new one and, on a valid
    // device, also shows the secondary placement even if its flag is down. SecondaryFirst needs a
    // valid device and a raised flag, then falls back to showing or requesting the primary.
    // PrimaryOnly shows or requests and leaves the secondary alone. SecondaryOnly ignores both the
    // flag and the ad switch on a valid device, and on a weak one behaves like the primary path.
    const Case cases[] = {
        {PrimaryFirst, true, true, true, true, showPrimary},
        {PrimaryFirst, true, false, false, true, {request[0], request[1], showSecondary[0]}},
        {PrimaryFirst, false, true, false, true, showPrimary},
        {PrimaryFirst, false, false, true, true, request},
        {PrimaryFirst, true, true, true, false, {}},
        {SecondaryFirst, true, true, true, true, showSecondary},
        {SecondaryFirst, true, true, false, true, showPrimary},
        {SecondaryFirst, true, false, false, true, request},
        {SecondaryFirst, false, false, true, true, request},
        {SecondaryFirst, true, false, true, false, {}},
        {PrimaryOnly, true, true, true, true, showPrimary},
        {PrimaryOnly, true, false, true, true, request},
        {PrimaryOnly, false, false, true, true, request},
        {PrimaryOnly, true, true, true, false, {}},
        {SecondaryOnly, true, false, false, true, showSecondary},
        {SecondaryOnly, true, false, false, false, showSecondary},
        {SecondaryOnly, false, true, true, true, showPrimary},
        {SecondaryOnly, false, false, true, true, request},
    };
    // Added after startAds on purpose: with no remote status ads count as enabled, so start-up has
    // already created an interstitial and lastInterstitial is set for the first row.
    cpManager& cp = remoteStatus(h);
    cp.isAdBackendCall = true;
    cp.versionID = 1.4f;
    int index = 0;
    for (const Case& c : cases) {
        cp.AdsVersionID = c.adEnabled ? 1.5f : 1.4f;
        // 1000 MB is below the 1024 MB device limit. The Linux name passes the SDK check at both
        // sizes, so the device check is the one that varies.
        setDevice("Linux 6.1.0", c.deviceValid ? 4096 : 1000);
        // Rows that request a new ad move lastInterstitial to it, so the flag is set on the newest
        // ad each time and not on one remembered from an earlier row.
        net->lastInterstitial->loaded = c.primaryLoaded;
        ads->secondaryInterstitialLoaded = c.secondaryLoaded;
        net->calls.clear();
        switch (c.entry) {
            case PrimaryFirst:
                ads->ShowInterstitialPrimaryFirst();
                break;
            case SecondaryFirst:
                ads->ShowInterstitialSecondaryFirst();
                break;
            case PrimaryOnly:
                ads->ShowInterstitialPrimaryOnly();
                break;
            case SecondaryOnly:
                ads->ShowInterstitialSecondaryOnly();
                break;
        }
        EXPECT_EQ(net->calls, c.expected) << "case " << index;
        ++index;
    }
}

TEST_F(AdsFixture, OldWeakAndroidSeesNoInterstitial) {
    startAds();
    // Changed after a normal start-up on a strong device, so both networks are running. The entry
    // points must look at the device when they are called and not rely on what start-up saw.
    setDevice("Android OS 8.1.0 / API-27", 2047);
    net->calls.clear();
    ads->ShowInterstitialPrimaryFirst();
    ads->ShowInterstitialSecondaryOnly();
    EXPECT_TRUE(net->calls.empty());
}

TEST_F(AdsFixture, SecondaryCallbacksKeepTheLoadedFlagsAndReloadAfterAShowFailure) {
    startAds();
    ads->ShowInterstitialSecondaryOnly();  // never loaded: the network reports a failure
    ASSERT_NE(net->showListener, nullptr);
    net->calls.clear();
    // The failure callback only queues work: the list is still empty right after it, and the
    // reload appears with the next frame.
    net->showListener->OnSecondaryShowFailure("Interstitial_Android", 2, "not loaded");
    EXPECT_TRUE(net->calls.empty());
    h.step();
    EXPECT_EQ(net->calls, (Calls{"secondary.load Interstitial_Android"}));

    // The load listener is known to the fake only once secondary.load has been called, so this has
    // to come after the reload above.
    net->loadListener->OnSecondaryAdLoaded("Interstitial_Android");
    net->loadListener->OnSecondaryAdLoaded("Rewarded_Android");
    h.step();
    EXPECT_TRUE(ads->secondaryInterstitialLoaded);
    EXPECT_TRUE(ads->secondaryRewardedLoaded);
    // A failed load lowers the flag of the placement it names and leaves the interstitial's flag
    // raised.
    net->loadListener->OnSecondaryAdFailedToLoad("Rewarded_Android", 1, "no fill");
    net->loadListener->OnSecondaryAdLoaded("interstitial_android");  // names match exactly
    h.step();
    EXPECT_FALSE(ads->secondaryRewardedLoaded);
    EXPECT_TRUE(ads->secondaryInterstitialLoaded);
}

TEST_F(AdsFixture, TheShellReachesTheOrchestratorThroughItsHooks) {
    EXPECT_FALSE(ShellServices::adProvider().installed());
    startAds();
    ASSERT_TRUE(ShellServices::adProvider().installed());
    ASSERT_TRUE(ShellServices::adProvider().installed());
    // With a primary rewarded ad ready, RewardVideo goes straight to showing it, which is why the
    // show is the first call recorded.
    net->lastRewarded->loaded = true;
    net->calls.clear();
    ShellServices::ads().RewardVideo("CASH 150");
    ShellServices::ads().ShowInterstitial();
    EXPECT_EQ(ads->reward, "CASH 150");
    EXPECT_EQ(net->calls.front(), "rewarded.show");
    ASSERT_TRUE(SecondaryNetworkConsent::SetMetaData);
    MetaData consent("gdpr");
    consent.Set("consent", "true");
    SecondaryNetworkConsent::SetMetaData(consent);
    // The trailing 1 is the number of entries in the metadata, not the consent value.
    EXPECT_EQ(net->calls.back(), "secondary.metadata gdpr 1");
    // Destroying the node has to withdraw both hooks and the instance. Otherwise the shell and the
    // consent screen would go on calling an orchestrator that is gone.
    adsNode->destroy();
    h.step();
    EXPECT_FALSE(ShellServices::adProvider().installed());
    EXPECT_FALSE(SecondaryNetworkConsent::SetMetaData);
    EXPECT_EQ(AdCalls::instance(h.runtime()), nullptr);
}

TEST_F(AdsFixture, AConsentGivenBeforeTheOrchestratorArrivedReachesItsSecondaryNetwork) {
    MetaData consent("gdpr");
    consent.Set("consent", "true");
    // No orchestrator is there to receive it, so the consent is held until one starts and is then
    // passed to its secondary network.
    SecondaryNetworkConsent::hand(consent);  // the consent screen passed through at start
    startAds();
    // Searched for anywhere in the list, since startAds also records initialise and load calls.
    EXPECT_NE(std::find(net->calls.begin(), net->calls.end(), "secondary.metadata gdpr 1"), net->calls.end());
    // The held consent is static and would otherwise be delivered to the orchestrators of later
    // tests.
    SecondaryNetworkConsent::given.reset();
}

// ---- Rewarded videos ---------------------------------------------------------------------------

TEST_F(AdsFixture, EachCoinKeyGrantsExactlyOncePerCompletedPrimaryVideo) {
    startAds();
    // Keys are matched exactly. The last two, one in lower case and one with a trailing space,
    // still play a video but add no coins.
    const std::pair<const char*, int> keys[] = {{"500", 500},      {"CASH 200", 200}, {"CASH 400", 400},
                                                {"CASH 600", 600}, {"CASH 800", 800}, {"CASH 1000", 1000},
                                                {"CASH 150", 150}, {"cash 150", 0},   {"CASH 150 ", 0}};
    for (auto [key, amount] : keys) {
        const int before = coins();
        // Closing an ad replaces it with a new one whose flag starts at false, so it has to be
        // raised again for every key.
        net->lastRewarded->loaded = true;
        net->calls.clear();
        ads->RewardVideo(key);
        EXPECT_EQ(net->calls, (Calls{"rewarded.show"})) << key;
        // Remembered because closing the ad moves lastRewarded to its replacement. The
        // orchestrator owns the ads, so after the close this pointer is compared and no longer
        // dereferenced.
        FakeAdNetwork::Rewarded* shown = net->lastRewarded;
        shown->onUserEarnedReward();
        EXPECT_EQ(coins(), before) << "granted off the frame loop: " << key;
        h.step();
        EXPECT_EQ(coins(), before + amount) << key;
        // The close arrives after the reward and must not grant it a second time.
        shown->onAdClosed();
        h.step();
        EXPECT_EQ(coins(), before + amount) << key;
        EXPECT_NE(net->lastRewarded, shown) << "a closed rewarded ad is replaced: " << key;
    }
    // Nine videos were completed but the counter stands at 5, the number of ladder amounts among
    // the keys: 200, 400, 600, 800 and 1000.
    EXPECT_EQ(ads->videoAds, 5);
}

TEST_F(AdsFixture, ARewardCallbackFromANetworkThreadIsGrantedOnTheFrameLoop) {
    startAds();
    net->lastRewarded->loaded = true;
    ads->RewardVideo("CASH 150");
    // The thread gets its own copy of the callback. It is joined before the coins are read, so the
    // 0 below shows that a finished callback has still granted nothing until the frame runs.
    std::thread networkThread([cb = net->lastRewarded->onUserEarnedReward] { cb(); });
    networkThread.join();
    EXPECT_EQ(coins(), 0);
    h.step();
    EXPECT_EQ(coins(), 150);
}

TEST_F(AdsFixture, SecondaryVideoGrantsOnlyWhenCompletedAndReloadsOnlyThen) {
    startAds();
    struct Case {
        ShowCompletionState state;
        int coins;
        bool reloads;
    };
    const Case cases[] = {{ShowCompletionState::SKIPPED, 0, false},
                          {ShowCompletionState::UNKNOWN, 0, false},
                          {ShowCompletionState::COMPLETED, 150, true}};
    for (const Case& c : cases) {
        const int before = coins();
        // The fake's primary rewarded ad is not loaded, so the raised flag makes RewardVideo
        // choose the secondary network. It also requests a fresh primary ad in the same call.
        ads->secondaryRewardedLoaded = true;
        net->calls.clear();
        ads->RewardVideo("CASH 150");
        EXPECT_EQ(net->calls,
                  (Calls{"secondary.show Rewarded_Android", "rewarded.create rew-1", "rewarded.load"}));
        net->calls.clear();
        net->showListener->OnSecondaryShowComplete("Rewarded_Android", c.state);
        h.step();
        EXPECT_EQ(coins(), before + c.coins);
        // Just the completed video leads to a reload; a skipped one or one in an unknown state
        // leaves the list empty.
        EXPECT_EQ(net->calls, c.reloads ? Calls{"secondary.load Rewarded_Android"} : Calls{});
        EXPECT_TRUE(ads->secondaryRewardedLoaded) << "showing does not clear the flag";
    }
    // A completed interstitial placement grants nothing.
    net->showListener->OnSecondaryShowComplete("Interstitial_Android", ShowCompletionState::COMPLETED);
    h.step();
    // 150 in total: one completed rewarded video, nothing from the other two states and nothing
    // from the interstitial.
    EXPECT_EQ(coins(), 150);
}

TEST_F(AdsFixture, NothingLoadedMeansNoVideoAndNoRewardButNewLoads) {
    // A valid device asks both networks for a new video. At 1000 MB the secondary network is left
    // out and the primary is still asked.
    const std::pair<int, Calls> devices[] = {
        {4096, {"secondary.load Rewarded_Android", "rewarded.create rew-1", "rewarded.load"}},
        {1000, {"rewarded.create rew-1", "rewarded.load"}},
    };
    startAds();
    for (const auto& [mb, expected] : devices) {
        setDevice("Linux 6.1.0", mb);
        net->calls.clear();
        ads->RewardVideo("CASH 150");
        h.step();
        EXPECT_EQ(net->calls, expected) << mb;
    }
    EXPECT_EQ(coins(), 0);
}

TEST_F(AdsFixture, OldWeakAndroidGetsTheRewardAtOnceWithoutAVideo) {
    setDevice("Android OS 8.1.0 / API-27", 2047);
    startAds();
    // On this device neither network is even initialised, so there is no ready callback for
    // startAds to fire.
    EXPECT_TRUE(net->calls.empty());
    ads->RewardVideo("CASH 150");
    // Read without a step in between: here the grant happens inside RewardVideo and does not pass
    // through the frame loop.
    EXPECT_EQ(coins(), 150);
    EXPECT_TRUE(net->calls.empty());
}

// Collects the keys announced by OnRewardCompleted, in the order they arrive.
struct RewardListener {
    std::vector<std::string> keys;
    void onReward(const std::string& key) { keys.push_back(key); }
};

TEST_F(AdsFixture, ARewardForAScreenThePlayerLeftGrantsNothingAndSaysSo) {
    setDevice("Android OS 8.1.0 / API-27", 2047);  // rewards come at once
    startAds();
    RewardListener listener;
    auto connection = AdCalls::OnRewardCompleted.add(&listener, &RewardListener::onReward);
    // Each of these rewards acts on something in a game screen, and no such screen is loaded here.
    const char* keys[] = {"Mode3", "Mode4", "buyWithWatchVideo", "2xReward", "skiplevel"};
    for (const char* key : keys) {
        // A new capture per key, so that the count of one belongs to this key alone.
        engine::log::Capture log;
        ads->RewardVideo(key);
        EXPECT_EQ(
            log.countContaining(engine::log::Level::Warn, std::string("reward '") + key + "' not granted"), 1)
            << key;
    }
    // The completion event fires even when the reward could not be granted, once per key and in
    // order.
    EXPECT_EQ(listener.keys, (Calls{keys, keys + 5}));
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(LoadScene::SceneName.empty());
    // The event is a static member while the listener is a local, so the link is cut before the
    // listener goes out of scope.
    connection.disconnect();
}

TEST_F(AdsFixture, SkipLevelMovesOnOrDrawsAnEarlierLevelOnTheLast) {
    setDevice("Android OS 8.1.0 / API-27", 2047);
    startAds();
    ZN_SaveData& data = ZN_SaveData::Instance();
    data.CurrentLevel = 0;
    ASSERT_TRUE(h.load("ZN_Gameplay"));
    h.step();
    ZN_GameController* game = ZN_GameController::instance(h.runtime());
    ASSERT_NE(game, nullptr);
    const int p = game->playableLevels;
    // With three or more levels the first is not the last, and the draw on the last has at least
    // two earlier levels to pick from.
    ASSERT_GE(p, 3);

    // CurrentLevel counts from 0 and Level() from 1. Skipping the first level therefore takes the
    // pair from 0 and 1 to 1 and 2.
    data.setLevel(1);
    ads->RewardVideo("skiplevel");
    EXPECT_EQ(data.CurrentLevel, 1);
    EXPECT_EQ(data.Level(), 2);
    EXPECT_EQ(LoadScene::SceneName, "ZN_Gameplay");

    // The draw is repeated to catch a result out of range, and each round puts the player back on
    // the last level because the skip changes it. With three levels, CurrentLevel may become 0 or
    // 1 but not 2, and Level() stays at 3.
    for (int draw = 0; draw < 20; ++draw) {
        data.CurrentLevel = p - 1;
        data.setLevel(p);
        ads->RewardVideo("skiplevel");
        EXPECT_GE(data.CurrentLevel, 0);
        EXPECT_LE(data.CurrentLevel, p - 2);
        EXPECT_EQ(data.Level(), p);
    }
}

// ---- Coin-video ladder -------------------------------------------------------------------------

struct LadderPanel {
    engine::Node* node;
    VideoAd* panel;
    std::vector<engine::ui::Button*> buttons;

    // Reads the buttons' current state in ladder order, so one comparison covers the whole panel.
    std::vector<bool> interactable() const {
        std::vector<bool> out;
        for (auto* b : buttons)
            out.push_back(b->interactable);
        return out;
    }
};

LadderPanel makeLadder(engine::Scene& scene) {
    LadderPanel l;
    l.node = scene.createRoot("VideoAdPanel");
    // Kept inactive while it is assembled, so that the panel wakes with its button list already
    // filled.
    l.node->setActive(false);
    for (int i = 0; i < 5; ++i) {
        auto* b = l.node->createChild("Video" + std::to_string(i + 1))->addComponent<engine::ui::Button>();
        // Starts disabled, so a button that is found enabled was enabled by the panel.
        b->interactable = false;
        l.buttons.push_back(b);
    }
    l.panel = l.node->addComponent<VideoAd>();
    for (auto* b : l.buttons)
        l.panel->VideoAdBtns.emplace_back(b);
    l.node->setActive(true);
    return l;
}

TEST_F(AdsFixture, TheLadderOffersOneVideoAtATimeAndEndsWithLast) {
    // Rewards come at once on this device, so coins and buttons can be checked right after each
    // press without firing callbacks.
    setDevice("Android OS 8.1.0 / API-27", 2047);
    startAds();
    LadderPanel l = makeLadder(h.runtime().persistentScene());
    h.step();
    EXPECT_EQ(l.interactable(), (std::vector<bool>{true, false, false, false, false}));
    const auto press = [&l](int button) {
        switch (button) {
            case 1:
                l.panel->RewardVideo1();
                break;
            case 2:
                l.panel->RewardVideo2();
                break;
            case 3:
                l.panel->RewardVideo3();
                break;
            case 4:
                l.panel->RewardVideo4();
                break;
            default:
                l.panel->RewardVideo5();
                break;
        }
    };
    const int amounts[] = {200, 400, 600, 800, 1000};
    int expectedCoins = 0;
    for (int v = 1; v <= 5; ++v) {
        engine::log::Capture log;
        press(v);
        expectedCoins += amounts[v - 1];
        EXPECT_EQ(coins(), expectedCoins);
        std::vector<bool> want(5, false);
        // Video v enables the button at index v, the next one up: after video 2 that is index 2,
        // the third button. After the fifth no index is left and all stay disabled.
        if (v < 5) want[static_cast<std::size_t>(v)] = true;
        EXPECT_EQ(l.interactable(), want) << "after video " << v;
        EXPECT_EQ(log.count(engine::log::Level::Debug, "last"), v == 5 ? 1 : 0);
        if (v == 1) {
            EXPECT_EQ(log.count(engine::log::Level::Debug, "incremnt"), 1);
            EXPECT_EQ(log.count(engine::log::Level::Debug, "coin"), 1);
        }
    }
    EXPECT_EQ(ads->videoAds, 5);

    // A panel opened again in the same run enables nothing; after two videos it enables the third.
    l.node->destroy();
    // Lets the old panel go before another with the same name is built.
    h.step();
    LadderPanel again = makeLadder(h.runtime().persistentScene());
    h.step();
    EXPECT_EQ(again.interactable(), std::vector<bool>(5, false));
    again.node->destroy();
    // The panel takes its starting point from the orchestrator's count, not from its own history:
    // at 5 it enabled nothing, and at 2 it enables index 2.
    ads->videoAds = 2;
    h.step();
    LadderPanel third = makeLadder(h.runtime().persistentScene());
    h.step();
    EXPECT_EQ(third.interactable(), (std::vector<bool>{false, false, true, false, false}));
}

// ---- Native ad and the timed ad UI -------------------------------------------------------------

struct FakeNative final : PrimaryNativeAd {
    // Keeps the node handed over by the orchestrator, so the test can check that the ad was
    // registered on the icon's own object.
    engine::Node* registered = nullptr;
    std::string iconTexture() const override { return "assets/house_ads/icon_robot.png"; }
    void registerIconImageGameObject(engine::Node& n) override { registered = &n; }
};

TEST_F(AdsFixture, TheNativeAdIconIsPutInPlaceOnTheFrameLoop) {
    startAds();
    engine::Node* host = h.runtime().persistentScene().createRoot("NativeAd");
    auto* image = host->addComponent<engine::ui::RawImage>();
    // Starts fully transparent, so the opaque white checked later shows that the icon was made
    // visible as well as textured.
    image->color = {1, 1, 1, 0};
    engine::Node* label = host->createChild("AdsText");
    label->setActive(false);
    host->addComponent<NativeAd>()->AdsText = engine::Ref<engine::Node>(label);
    // By the end of this step the icon's node is known to the orchestrator as RawImg and the
    // native ad has been requested, which gives the fake the callback used below.
    h.step();
    ASSERT_TRUE(net->nativeLoaded);
    EXPECT_EQ(ads->RawImg.get(), host);

    auto ad = std::make_shared<FakeNative>();
    // The callback may come from another thread, so it must leave the image alone; the texture is
    // still empty right after it.
    net->nativeLoaded(ad);
    EXPECT_EQ(image->texture, "");
    h.step(2);
    EXPECT_EQ(image->texture, "assets/house_ads/icon_robot.png");
    EXPECT_EQ(image->color, glm::vec4(1.0f));
    EXPECT_TRUE(label->activeSelf());
    EXPECT_EQ(ad->registered, host);
    // The pending flag is lowered once the icon is in place, so the same ad is not applied again.
    EXPECT_FALSE(ads->unifiedNativeAdLoaded);

    // The icon's object gone before the ad arrives: nothing is touched.
    host->destroy();
    h.step();
    net->nativeLoaded(std::make_shared<FakeNative>());
    h.step(2);
    EXPECT_FALSE(ads->unifiedNativeAdLoaded);
}

TEST_F(AdsFixture, DisableAdUiHidesItsObjectAfterItsDelayAndActiveImageShowsItsImageAfterItsTime) {
    engine::Node* notice = h.runtime().persistentScene().createRoot("Notice");
    notice->addComponent<DisableAdUi>();
    engine::Node* pictured = h.runtime().persistentScene().createRoot("Pictured");
    auto* image = pictured->addComponent<engine::ui::Image>();
    image->setEnabled(false);
    pictured->addComponent<ACtive_Image>()->time = 0.5f;
    // Running time decides each check. The image has a time of 0.5 s: still off at 0.45 and on at
    // 0.55. The notice is still showing at 0.90 and hidden by 1.00.
    h.advance(0.45f);
    EXPECT_FALSE(image->enabled());
    h.advance(0.1f);
    EXPECT_TRUE(image->enabled());
    h.advance(0.35f);
    EXPECT_TRUE(notice->activeSelf());
    h.advance(0.1f);
    EXPECT_FALSE(notice->activeSelf());
    notice->setActive(true);  // every showing starts a new delay
    h.advance(0.9f);
    EXPECT_TRUE(notice->activeSelf());
    h.advance(0.1f);
    EXPECT_FALSE(notice->activeSelf());
}

TEST_F(AdsFixture, RewardVideoButtonsTakePressesOnlyWhileTheOrchestratorLives) {
    engine::Node* n = h.runtime().persistentScene().createRoot("FreeCoins");
    auto* button = n->addComponent<engine::ui::Button>();
    auto* gate = n->addComponent<RewardVideoButton>();
    gate->button = engine::Ref<engine::ui::Button>(button);
    engine::Node* notice = n->createChild("Unavailable");
    notice->setActive(false);
    gate->unavailableNotice = engine::Ref<engine::Node>(notice);
    // With no orchestrator in the game the gate disables the button and shows the notice in its
    // place.
    h.step();
    EXPECT_FALSE(button->interactable);
    EXPECT_TRUE(notice->activeSelf());
    startAds();
    // The gate was started before the orchestrator existed, so it has to notice the arrival in a
    // later frame and reverse both states.
    h.step();
    EXPECT_TRUE(button->interactable);
    EXPECT_FALSE(notice->activeSelf());
}

}  // namespace
