/*
 * Drives HouseAdNetwork through a headless game and checks what it calls back, what it does to
 * game time and sound, and where its banners stand. The fixture builds the network on demand with
 * a 1 s load, a 2 s wait for the close button and a 5 s rewarded video, and the tests advance the
 * clock just short of or just past those times. Ads are reached in two ways: as objects with
 * callback members, and as placements named by an id that report to a listener. Tests that set the
 * time scale or the screen size set it again on their last line.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "services/ads/HouseAdNetwork.h"
#include "tests/services/ads/AdsFixture.h"

namespace {

/// Records what the house network calls back.
struct Listener final : SecondaryLoadListener, SecondaryShowListener {
    // Calls in order of arrival, each as a word and the placement id. Error codes and messages are
    // dropped, so a test compares outcomes and not wording.
    std::vector<std::string> calls;
    void OnSecondaryAdLoaded(const std::string& id) override { calls.push_back("loaded " + id); }
    void OnSecondaryAdFailedToLoad(const std::string& id, int, const std::string&) override {
        calls.push_back("failed " + id);
    }
    void OnSecondaryShowFailure(const std::string& id, int, const std::string&) override {
        calls.push_back("showFailure " + id);
    }
    void OnSecondaryShowStart(const std::string& id) override { calls.push_back("start " + id); }
    void OnSecondaryShowClick(const std::string& id) override { calls.push_back("click " + id); }
    // The state is kept as its number; the cases further down expect 0 after a skip and 1 after
    // watching to the end.
    void OnSecondaryShowComplete(const std::string& id, ShowCompletionState s) override {
        calls.push_back("complete " + id + " " + std::to_string(static_cast<int>(s)));
    }
};

class HouseAds : public AdsFixture {
protected:
    // Builds the network on the first call and returns the same one afterwards, so a rate changed
    // by a test stays in force for its later loads and shows.
    HouseAdNetwork& house() {
        if (!house_) {
            engine::Node* n = h.runtime().persistentScene().createRoot("HouseAds");
            house_ = n->addComponent<HouseAdNetwork>();
            house_->loadLatency = 1.0f;
            house_->closeButtonDelay = 2.0f;
            house_->rewardedSeconds = 5.0f;
        }
        return *house_;
    }
    // Null until house() first runs.
    HouseAdNetwork* house_ = nullptr;
};

TEST_F(HouseAds, LoadsTakeTheirLatencyInUnscaledTimeAndFailWithoutFill) {
    engine::Time::setTimeScale(0.0f);  // a paused game still loads ads
    Listener l;
    house().load("Rewarded_Android", l);
    // 0.9 s falls short of the 1 s latency and 0.9 + 0.2 = 1.1 s passes it, so the callback must
    // come in the second advance although the time scale is 0.
    h.advance(0.9f);
    EXPECT_TRUE(l.calls.empty());
    h.advance(0.2f);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"loaded Rewarded_Android"}));

    // With a fill rate of 0 no load can succeed. The ad object must then report through
    // onAdFailedToLoad, which is set before load(), and stay unloaded.
    house().fillRate = 0.0f;
    auto ad = house().createInterstitial("x");
    std::string failure;
    ad->onAdFailedToLoad = [&](const std::string& e) { failure = e; };
    ad->load();
    h.advance(1.1f);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(failure, "no fill");
    engine::Time::setTimeScale(1.0f);
}

TEST_F(HouseAds, FillDrawsRepeatWithTheGameSeed) {
    auto fills = [](std::uint64_t seed) {
        // Each run is a game of its own, so its random draws start afresh from the seed and do not
        // depend on what an earlier run used up.
        engine::testing::Harness run(engine::testing::Harness::Options{.seed = seed});
        auto* net = run.runtime().persistentScene().createRoot("House")->addComponent<HouseAdNetwork>();
        net->fillRate = 0.5f;
        // Without latency, one step is enough to deliver the results of all sixteen loads.
        net->loadLatency = 0.0f;
        Listener l;
        for (int i = 0; i < 16; ++i)
            net->load("Rewarded_Android", l);
        run.step();
        return l.calls;
    };
    const auto first = fills(11);
    EXPECT_EQ(first, fills(11));
    // Two equal lists would prove little if every load ended alike, so both outcomes must occur
    // among the sixteen draws. The seed is fixed, so this does not vary from run to run.
    EXPECT_NE(std::count(first.begin(), first.end(), "loaded Rewarded_Android"), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), "failed Rewarded_Android"), 0);
}

TEST_F(HouseAds, AnInterstitialPausesTheGameAndClosesOnlyOnceItsButtonIsThere) {
    auto ad = house().createInterstitial("x");
    int closed = 0;
    ad->onAdClosed = [&] { ++closed; };
    ad->load();
    h.advance(1.1f);
    ASSERT_TRUE(ad->isLoaded());
    // Neither 0.5 nor 0.8 is the full value of 1, so closing the ad passes only if it puts back
    // what was there before, not a fixed default.
    engine::Time::setTimeScale(0.5f);
    engine::audio::AudioListener::setVolume(0.8f);
    ad->show();
    EXPECT_TRUE(house().fullScreenShowing());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine::audio::AudioListener::pause());
    EXPECT_EQ(engine::audio::AudioListener::volume(), 0.0f);
    EXPECT_FALSE(house().closeButtonShown());
    // A close before the 2 s are over must do nothing: no callback, and the ad stays up.
    house().Close();  // no button yet
    EXPECT_EQ(closed, 0);
    // The ad holds the time scale at 0 here, so the wait for the button has to run in unscaled
    // time.
    h.advance(2.1f);
    EXPECT_TRUE(house().closeButtonShown());
    house().Close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(house().fullScreenShowing());
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(engine::audio::AudioListener::pause());
    EXPECT_EQ(engine::audio::AudioListener::volume(), 0.8f);
    engine::Time::setTimeScale(1.0f);
}

TEST_F(HouseAds, ARewardedVideoCountsDownAndRewardsOnlyWhenWatchedToTheEnd) {
    // The skipped pass comes first and the watched one follows on the same network, which also
    // shows that a skip does not stop the next ad from loading and showing.
    for (bool skip : {true, false}) {
        auto ad = house().createRewardedAd("x");
        int earned = 0, closed = 0;
        ad->onUserEarnedReward = [&] { ++earned; };
        ad->onAdClosed = [&] { ++closed; };
        ad->load();
        h.advance(1.1f);
        ad->show();
        ASSERT_TRUE(house().rewardedShowing());
        // 5 - 1.05 leaves 3.95 s, which must read as 4: the count rounds up.
        h.advance(1.05f);
        EXPECT_EQ(house().secondsLeft(), 4);
        // The label is looked up by its node path, to prove that the player sees the same number
        // as secondsLeft() returns. Renaming a node on that path breaks the lookup.
        engine::Node* countdown =
            h.runtime().persistentScene().find("HouseAds/HouseRewardedVideo/Countdown/Text");
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->getComponent<engine::ui::Text>()->text, "4");
        // Watching on brings the total to 1.05 + 4.0 = 5.05 s, past the 5 s length, and the video
        // must then close by itself.
        if (skip)
            house().Skip();
        else
            h.advance(4.0f);
        EXPECT_FALSE(house().fullScreenShowing());
        EXPECT_EQ(earned, skip ? 0 : 1);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST_F(HouseAds, SecondaryPlacementsReportEveryShowOutcome) {
    struct Case {
        float showFailureRate;
        bool load;
        bool skip;
        std::vector<std::string> expected;
    };
    // In order: a show with nothing loaded, a show that fails after a good load, a skipped video
    // and one watched to the end. The row without a load stands first, while the network has not
    // loaded anything yet.
    const Case cases[] = {
        {0.0f, false, false, {"showFailure Rewarded_Android"}},
        {1.0f, true, false, {"loaded Rewarded_Android", "showFailure Rewarded_Android"}},
        {0.0f,
         true,
         true,
         {"loaded Rewarded_Android", "start Rewarded_Android", "complete Rewarded_Android 0"}},
        {0.0f,
         true,
         false,
         {"loaded Rewarded_Android", "start Rewarded_Android", "complete Rewarded_Android 1"}},
    };
    for (const Case& c : cases) {
        Listener l;
        house().showFailureRate = c.showFailureRate;
        if (c.load) house().load("Rewarded_Android", l);
        h.advance(1.1f);
        house().show("Rewarded_Android", l);
        if (c.skip)
            house().Skip();
        else
            h.advance(5.1f);
        // The whole list is compared, so an extra call, such as a start before a show failure,
        // fails the case too.
        EXPECT_EQ(l.calls, c.expected);
        EXPECT_FALSE(house().fullScreenShowing());
    }
}

TEST_F(HouseAds, BannersStandAtTheirPositionsAndSizes) {
    engine::Screen::setSize(1920, 1080);
    auto bottom = house().createBannerView("b", AdSizes::Banner, AdPosition::Bottom);
    auto top = house().createBannerView("t", AdSizes::SmartBanner, AdPosition::Top);
    bottom->load();
    top->load();
    // Asking for a banner does not make it cover the screen; it has a rectangle only once its load
    // is through.
    EXPECT_TRUE(HouseAdNetwork::bannerRects().empty());
    h.advance(1.1f);
    auto rects = HouseAdNetwork::bannerRects();
    ASSERT_EQ(rects.size(), 2u);
    // Screen y grows upwards: corner 0 of the bottom banner lies at 0 and corner 2 of the top
    // banner at 1080. The rectangles come in the order in which the views were made.
    EXPECT_NEAR(rects[0].corners[0].y, 0.0f, 0.5f);
    EXPECT_NEAR(rects[0].size.x, HouseAdNetwork::kBannerWidth, 0.5f);
    EXPECT_NEAR(rects[0].centre.x, 960.0f, 0.5f);
    EXPECT_NEAR(rects[1].corners[2].y, 1080.0f, 0.5f);
    EXPECT_NEAR(rects[1].size.x, 1920.0f, 0.5f);
    EXPECT_NEAR(rects[1].size.y, HouseAdNetwork::kBannerHeight, 0.5f);
    // Destroying the view is what removes its banner; by the next step just the bottom one is
    // left.
    top.reset();
    h.step();
    EXPECT_EQ(HouseAdNetwork::bannerRects().size(), 1u);
    engine::Screen::setSize(1280, 720);
}

// ---- Whole flow on the house network -----------------------------------------------------------

TEST_F(HouseAds, FreeCoinsVideoAfterConsentPaysOnlyWhenWatchedToTheEnd) {
    Analytics::setConsentGiven(false);
    HouseAdNetwork& net = house();
    engine::Node* n = net.node();
    auto* a = n->addComponent<AdCalls>();
    // Two seconds would be ample for a 1 s load, so the missing ad shows that nothing is requested
    // before consent.
    h.advance(2.0f);
    EXPECT_FALSE(a->rewardedAd);
    Analytics::setConsentGiven(true);
    h.advance(1.5f);  // initialise, then the first rewarded ad loads
    ASSERT_TRUE(a->rewardedAd && a->rewardedAd->isLoaded());

    ShellServices::ads().RewardVideo("CASH 150");
    ASSERT_TRUE(net.rewardedShowing());
    // 5.1 s passes the 5 s length, so the video ends by itself and the 150 of the product string
    // is paid.
    h.advance(5.1f);
    EXPECT_EQ(coins(), 150);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    h.advance(1.1f);  // the next one is loaded
    ShellServices::ads().RewardVideo("CASH 150");
    ASSERT_TRUE(net.rewardedShowing());
    h.advance(1.0f);
    net.Skip();
    // Leaves time for a late payment to show up. The balance must still be the 150 from the first
    // video, not 300.
    h.advance(0.5f);
    EXPECT_EQ(coins(), 150);
}

}  // namespace
