/*
 * Plays both ad networks in a single component, so the calls made to either land in one list and
 * their relative order can be checked. Requests do no work of their own: they record a line and
 * keep the callback or listener that came with them, and the test later uses that to answer.
 * Created ads are owned by the orchestrator, and the fake keeps plain pointers to the newest ones.
 */
#pragma once
// A scripted pair of ad networks: every call the orchestrator makes is written to `calls`, loads
// complete only when the test says so, and the test fires each callback by hand (from the test's
// thread or any other).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "services/ads/AdNetworks.h"

class FakeAdNetwork : public engine::Component, public PrimaryAdNetwork, public SecondaryAdNetwork {
public:
    struct Interstitial final : PrimaryInterstitial {
        FakeAdNetwork* net;
        // Set by the test alone; load() does not raise it, so a new ad counts as not loaded.
        bool loaded = false;
        explicit Interstitial(FakeAdNetwork* n) : net(n) {}
        void load() override { net->calls.push_back("interstitial.load"); }
        bool isLoaded() const override { return loaded; }
        void show() override { net->calls.push_back("interstitial.show"); }
    };
    struct Rewarded final : PrimaryRewardedAd {
        FakeAdNetwork* net;
        bool loaded = false;
        explicit Rewarded(FakeAdNetwork* n) : net(n) {}
        void load() override { net->calls.push_back("rewarded.load"); }
        bool isLoaded() const override { return loaded; }
        void show() override { net->calls.push_back("rewarded.show"); }
    };
    struct Banner final : PrimaryBannerView {
        FakeAdNetwork* net;
        std::string id;
        explicit Banner(FakeAdNetwork* n, std::string i) : net(n), id(std::move(i)) {}
        // A banner enters the list here, with its identifier, and not when it is created.
        void load() override { net->calls.push_back("banner.load " + id); }
    };

    std::vector<std::string> calls;
    std::function<void()> primaryReady;
    // Not owned. It follows the latest creation and is valid only as long as the orchestrator
    // keeps that ad.
    Interstitial* lastInterstitial = nullptr;
    Rewarded* lastRewarded = nullptr;
    // Null until the first secondary load, as showListener is until the first show; each later
    // call replaces the listener.
    SecondaryLoadListener* loadListener = nullptr;
    SecondaryShowListener* showListener = nullptr;
    std::function<void(std::shared_ptr<PrimaryNativeAd>)> nativeLoaded;

    void initialize(std::function<void()> onInitialized) override {
        calls.push_back("primary.initialize");
        // Stored and not run. An empty primaryReady therefore means that the primary network was
        // not asked to initialise, which startAds relies on.
        primaryReady = std::move(onInitialized);
    }
    std::unique_ptr<PrimaryInterstitial> createInterstitial(const std::string& id) override {
        calls.push_back("interstitial.create " + id);
        auto ad = std::make_unique<Interstitial>(this);
        lastInterstitial = ad.get();
        return ad;
    }
    std::unique_ptr<PrimaryRewardedAd> createRewardedAd(const std::string& id) override {
        calls.push_back("rewarded.create " + id);
        auto ad = std::make_unique<Rewarded>(this);
        lastRewarded = ad.get();
        return ad;
    }
    // Size and position are ignored and nothing is recorded.
    std::unique_ptr<PrimaryBannerView> createBannerView(const std::string& id, AdSizes, AdPosition) override {
        return std::make_unique<Banner>(this, id);
    }
    void loadNativeAd(const std::string& id,
                      std::function<void(std::shared_ptr<PrimaryNativeAd>)> done) override {
        calls.push_back("native.load " + id);
        // A later request replaces the callback of an earlier one.
        nativeLoaded = std::move(done);
    }
    void initialize(const std::string& gameId, bool testMode) override {
        calls.push_back("secondary.initialize " + gameId + (testMode ? " test" : ""));
    }
    void load(const std::string& placementId, SecondaryLoadListener& listener) override {
        calls.push_back("secondary.load " + placementId);
        loadListener = &listener;
    }
    void show(const std::string& placementId, SecondaryShowListener& listener) override {
        calls.push_back("secondary.show " + placementId);
        showListener = &listener;
    }
    void setMetaData(const std::string& category,
                     const std::vector<std::pair<std::string, std::string>>& e) override {
        // Just the number of entries is recorded, so a test sees how many were sent but not their
        // keys or values.
        calls.push_back("secondary.metadata " + category + " " + std::to_string(e.size()));
    }
};
