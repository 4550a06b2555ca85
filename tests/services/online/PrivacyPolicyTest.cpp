/*
 * Drives the consent screen through a test harness and checks what the player's choice leaves
 * behind: the stored flag, the analytics switch, which of two nodes is active, and the record
 * handed to the secondary network. The fixture resets consent state that outlives a single test
 * and collects the network's records in a vector. Each test calls start() to build a new scene,
 * then calls the screen's button handlers directly and compares the results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/Registration.h"
#include "engine/platform/OpenAddress.h"
#include "engine/platform/QuitRequest.h"
#include "engine/testing/Harness.h"
#include "services/online/Analytics.h"
#include "services/online/MetaData.h"
#include "services/online/PrivacyPolicy.h"
#include "shell/StoredKeys.h"

namespace {

class PrivacyPolicyTest : public ::testing::Test {
protected:
    PrivacyPolicyTest() {
        app::registerAllTypes();
        Analytics::setConsentGiven(false);
        // The callback captures this fixture, so the destructor has to clear it. The node it is
        // installed on already exists, because member initialisers run before the constructor
        // body.
        SecondaryNetworkConsent::SetMetaData.install(*networkOwner,
                                                     [this](const MetaData& m) { records.push_back(m); });
    }
    ~PrivacyPolicyTest() override {
        SecondaryNetworkConsent::SetMetaData.clear();
        SecondaryNetworkConsent::given.reset();
        Analytics::setConsentGiven(false);
        engine::platform::setAddressLauncher({});
        engine::platform::clearQuitRequest();
    }

    /// A start of the game: a fresh scene with the hidden content and the consent screen.
    PrivacyPolicy& start() {
        // Only the scene is new; the harness and its store carry on, so a second start() in one
        // test sees the consent stored by the first. The node pointers then refer to the latest
        // scene.
        auto& scene = h.runtime().activate(std::make_unique<engine::Scene>("Consent"));
        game = scene.createRoot("Game");
        game->setActive(false);
        screen = scene.createRoot("ConsentScreen");
        auto* policy = screen->addComponent<PrivacyPolicy>();
        policy->Game = game;
        policy->PrivacyPolicyLink = "https://policy.test/privacy";
        h.step();
        return *policy;
    }
    int stored() const {
        // The cast lets a const method reach store(), and only a read follows. The fallback 0
        // makes a missing key count as not agreed.
        return const_cast<engine::testing::Harness&>(h).store().getInt(keys::kPolicyAgreed, 0);
    }

    engine::testing::Harness h;
    engine::Node* networkOwner = h.runtime().persistentScene().createRoot("Network");
    std::vector<MetaData> records;
    engine::Node* game = nullptr;
    engine::Node* screen = nullptr;
};

TEST_F(PrivacyPolicyTest, FirstStartWaitsForContinueThenStoresConsent) {
    PrivacyPolicy& policy = start();
    h.advance(2.0f);
    EXPECT_FALSE(game->activeSelf()) << "the game's content waits for consent";
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(records.empty());
    EXPECT_FALSE(Analytics::consentGiven());

    policy.OnClickContinueButton();
    EXPECT_TRUE(game->activeSelf());
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(Analytics::consentGiven());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].category, "gdpr");
    EXPECT_EQ(records[0].entries, (std::vector<std::pair<std::string, std::string>>{{"consent", "true"}}));
}

TEST_F(PrivacyPolicyTest, LaterStartsPassStraightThroughAndHandTheRecordAgain) {
    start().OnClickContinueButton();
    Analytics::setConsentGiven(false);  // a new run starts without it
    // Emptied so that the single record expected below can only come from the second start.
    records.clear();

    start();
    EXPECT_TRUE(game->activeSelf()) << "no input needed";
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(Analytics::consentGiven());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].category, "gdpr");
}

TEST_F(PrivacyPolicyTest, PolicyLinkOpensInTheBrowserAndQuitEndsTheRun) {
    std::vector<std::string> opened;
    engine::platform::setAddressLauncher([&](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    PrivacyPolicy& policy = start();
    policy.OnClickPrivayButton();
    EXPECT_EQ(opened, std::vector<std::string>{"https://policy.test/privacy"});
    EXPECT_FALSE(engine::platform::quitRequested());
    policy.OnClickQuitButton();
    EXPECT_TRUE(engine::platform::quitRequested());
    EXPECT_EQ(stored(), 0) << "quitting is declining";
}

TEST_F(PrivacyPolicyTest, WithoutTheSecondaryNetworkConsentIsStillStored) {
    // Undoes the fixture's install, leaving no receiver for the record.
    SecondaryNetworkConsent::SetMetaData.clear();
    start().OnClickContinueButton();
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(game->activeSelf());
}

}  // namespace
