// The shell's run-wide services: the null implementations stand in (and say so once) until a
// provider is installed, and only the provider installed can take itself out.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/testing/Harness.h"
#include "shell/ShellServices.h"
#include "tests/shell/StubShellServices.h"

namespace {

// The services are process-wide, so they are cleared both before and after each test; a provider
// left installed would answer in the next one.
struct ShellServicesTest : ::testing::Test {
    ShellServicesTest() { ShellServices::clear(); }
    ~ShellServicesTest() override { ShellServices::clear(); }
    engine::testing::Harness h;
    engine::Node* owner = h.runtime().persistentScene().createRoot("Provider");
};

// Every call is made twice but each message must be logged once, which shows that the null
// services remember what they have said. The availability query is simply false.
TEST_F(ShellServicesTest, WithoutProvidersEveryCallIsSkippedAndSaidOnce) {
    engine::log::Capture log;
    for (int i = 0; i < 2; ++i) {
        ShellServices::ads().ShowInterstitial();
        ShellServices::ads().RewardVideo("CASH 150");
        ShellServices::review().RequestReview();
        EXPECT_EQ(ShellServices::police().PoliceCar(), nullptr);
    }
    EXPECT_FALSE(ShellServices::ads().RewardVideoAvailable());
    for (const char* said : {"no ad service: interstitial skipped", "no ad service: reward video skipped",
                             "no review service: review request skipped", "no police service: no police car"})
        EXPECT_EQ(log.countContaining(engine::log::Level::Info, said), 1) << said;
}

TEST_F(ShellServicesTest, AProviderServesWhileItsOwnerLivesAndOnlyItCanLeave) {
    int shown = 0;
    StubAds installed;
    installed.interstitial = [&] { ++shown; };
    StubAds other;
    ShellServices::adProvider().install(*owner, installed);
    // Removing a provider that is not the installed one must change nothing, so the next call
    // still reaches the first stub.
    ShellServices::adProvider().remove(other);  // a duplicate provider going away
    ShellServices::ads().ShowInterstitial();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ShellServices::ads().RewardVideoAvailable());

    // Destruction takes effect at the end of the frame, hence the step before checking. No
    // explicit remove is made: the owner's end alone uninstalls the provider, and the count stays
    // at 1.
    owner->destroy();
    h.step();
    EXPECT_FALSE(ShellServices::adProvider().installed());
    ShellServices::ads().ShowInterstitial();
    EXPECT_EQ(shown, 1) << "the provider is gone: the null one answers";
}

}  // namespace
