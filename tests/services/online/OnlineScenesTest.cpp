// The online objects as the game's own scenes place them.

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/testing/Harness.h"
#include "services/online/Analytics.h"
#include "services/online/CrossPromotion.h"
#include "services/online/Reveiwrequest.h"
#include "services/online/cpManager.h"
#include "shell/ShellServices.h"
#include "shell/StoredKeys.h"

namespace {

class OnlineScenes : public ::testing::Test {
protected:
    OnlineScenes() {
        app::registerAllTypes();
        // The services are static and outlast a test, so they are cleared before and after;
        // otherwise a provider left by another test could satisfy a check here.
        ShellServices::clear();
    }
    ~OnlineScenes() override {
        ShellServices::clear();
        Analytics::setConsentGiven(false);
    }
    // A missing node counts as inactive. An expectation of false therefore also passes if the path
    // is misspelt or the node was renamed.
    bool active(const char* path) {
        engine::Node* n = h.find(path);
        return n && n->activeInHierarchy();
    }
    engine::testing::Harness h;
};

TEST_F(OnlineScenes, OnFirstStartTheConsentScreenStandsBeforeTheSplash) {
    ASSERT_TRUE(h.load("ZN_Splash"));
    // Longer than the 5.2 s that suffice further down to reach the main menu, so it is the missing
    // consent that holds the splash back.
    h.advance(6.0f);
    EXPECT_EQ(h.runtime().activeSceneName(), "ZN_Splash") << "the splash waits for consent";
    EXPECT_TRUE(active("/ConsentScreen"));
    EXPECT_FALSE(active("/Canvas"));
    EXPECT_NE(cpManager::instance(h.runtime()), nullptr) << "the status requests do not wait for consent";

    ASSERT_TRUE(h.click("/ConsentScreen/Box/Continue"));
    // The click stores the agreement under the same key that the next test sets by hand to stand
    // for a later start.
    EXPECT_EQ(h.store().getInt(keys::kPolicyAgreed, 0), 1);
    EXPECT_TRUE(active("/Canvas"));
    EXPECT_FALSE(active("/ConsentScreen"));
    // The wait is counted from the click: the 6 s spent on the consent screen did not use up any
    // of the splash.
    h.advance(5.2f);
    EXPECT_EQ(h.runtime().activeSceneName(), "ZN_MainMenu");
    EXPECT_NE(cpManager::instance(h.runtime()), nullptr) << "kept across the load";
    EXPECT_NE(Reveiwrequest::instance(h.runtime()), nullptr);
    EXPECT_TRUE(ShellServices::reviewProvider().installed());
}

TEST_F(OnlineScenes, ALaterStartPassesStraightToTheSplash) {
    // Must be stored before the scene loads, because the scene decides at its start whether to
    // ask.
    h.store().setInt(keys::kPolicyAgreed, 1);
    ASSERT_TRUE(h.load("ZN_Splash"));
    h.step(2);
    EXPECT_FALSE(active("/ConsentScreen"));
    EXPECT_TRUE(active("/Canvas/SplashPanel"));
    // The stored agreement also turns analytics consent on, without a click.
    EXPECT_TRUE(Analytics::consentGiven());
    h.advance(5.2f);
    EXPECT_EQ(h.runtime().activeSceneName(), "ZN_MainMenu");
}

TEST_F(OnlineScenes, TheMainMenuOpensItsPromotionPanel) {
    ASSERT_TRUE(h.load("ZN_MainMenu"));
    h.step();
    EXPECT_FALSE(active("/Canvas/Promotions"));
    ASSERT_TRUE(h.click("/Canvas/MoreFromUs"));
    EXPECT_TRUE(active("/Canvas/Promotions"));
    // The panel is open here, so the picture is hidden for its own sake and not because a parent
    // is.
    EXPECT_FALSE(active("/Canvas/Promotions/Box/Tile0/Picture")) << "no picture: the tile stays hidden";
    ASSERT_TRUE(h.click("/Canvas/Promotions/Box/Close"));
    EXPECT_FALSE(active("/Canvas/Promotions"));
}

}  // namespace
