#pragma once
// A headless game with the orchestrator on a scripted network pair, a settable device, analytics
// recorded, and consent given unless a test withdraws it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/testing/Harness.h"
#include "services/ads/AdCalls.h"
#include "services/ads/AdTypes.h"
#include "services/online/Analytics.h"
#include "services/online/cpManager.h"
#include "shell/LoadScene.h"
#include "shell/ShellServices.h"
#include "shell/ZN_SaveData.h"
#include "tests/services/ads/FakeAdNetwork.h"

struct RecordingSink final : AnalyticsSink {
    std::vector<std::string>* out;
    explicit RecordingSink(std::vector<std::string>* o) : out(o) {}
    void write(std::string_view name) override { out->emplace_back(name); }
};

class AdsFixture : public ::testing::Test {
protected:
    AdsFixture() {
        app::registerAllTypes();
        registerAdTypes();
        ShellServices::clear();
        LoadScene::SceneName.clear();
        Analytics::setSink(std::make_unique<RecordingSink>(&events));
        Analytics::setConsentGiven(true);
        setDevice("Linux 6.1.0", 8192);
    }
    ~AdsFixture() override {
        engine::platform::setDeviceInfoStandIn(std::nullopt);
        Analytics::setSink(nullptr);
        Analytics::setConsentGiven(false);
        ShellServices::clear();
    }

    static void setDevice(std::string os, int memoryMb) {
        engine::platform::setDeviceInfoStandIn(engine::platform::DeviceInfo{std::move(os), memoryMb, false});
    }

    /// A remote status component among `harness`'s kept nodes, switched off so it fetches
    /// nothing: the orchestrator only reads its fields.
    static cpManager& remoteStatus(engine::testing::Harness& harness) {
        auto* cp = harness.runtime().persistentScene().createRoot("cpManager")->addComponent<cpManager>();
        cp->setEnabled(false);
        return *cp;
    }

    /// Puts the orchestrator on the fake networks and runs its start (and the primary network's
    /// ready callback, when it was asked to initialise).
    AdCalls& startAds(bool twoBanners = false) {
        adsNode = h.runtime().persistentScene().createRoot("AdCalls");
        net = adsNode->addComponent<FakeAdNetwork>();
        ads = adsNode->addComponent<AdCalls>();
        ads->SecondaryIdAndroid = "game-7";
        ads->Primary_Interstitial_Android = "int-1";
        ads->Primary_Rewarded_Android = "rew-1";
        ads->Primary_Banner_Android1 = "ban-1";
        ads->Primary_Banner_Android2 = "ban-2";
        ads->Primary_Native_Android = "nat-1";
        ads->TwoBanners = twoBanners;
        h.step();
        if (net->primaryReady) {
            net->primaryReady();
            h.step();
        }
        return *ads;
    }
    int coins() const { return ZN_SaveData::Instance().Coins(); }

    engine::testing::Harness h;
    std::vector<std::string> events;
    engine::Node* adsNode = nullptr;
    FakeAdNetwork* net = nullptr;
    AdCalls* ads = nullptr;
};
