// The remote ad status and banner switch, fetched from a real server on the loopback address.

#include <chrono>

#include "services/online/OnlineSettings.h"
#include "tests/services/online/OnlineFixture.h"

namespace {

using RemoteStatus = OnlineFixture;

TEST_F(RemoteStatus, TheStatusNumberAndBannerTextArriveAsSent) {
    // Surrounding white space is accepted, so " 1.5\n" gives 1.5, but the whole text must be one
    // number: "1.5.1" is not cut down to 1.5 and leaves the scene's 1.0.
    struct Case {
        const char* status;
        const char* banner;
        float adsVersionId;
    };
    // The scene's AdsVersionID is 1.0: texts that are not numbers leave it.
    const Case cases[] = {{"1.5", "True", 1.5f},   {"1.4", "true", 1.4f}, {" 1.5\n", "True\n", 1.5f},
                          {"soon", " true", 1.0f}, {"", "", 1.0f},        {"1.5.1", "TRUE", 1.0f}};
    for (const Case& c : cases) {
        server.serve("/status.txt", c.status);
        server.serve("/banner.txt", c.banner);
        cpManager& m = addManager(true, {});
        ASSERT_TRUE(settle());
        EXPECT_EQ(m.getAdsStatus, c.status);
        EXPECT_EQ(m.AdsVersionID, c.adsVersionId) << '"' << c.status << '"';
        EXPECT_EQ(m.getBannerStatus, c.banner) << "kept verbatim";
        EXPECT_FLOAT_EQ(m.versionID, 1.4f) << "the app's version";
        // The manager has to be gone before the next round, since a later one removes itself while
        // an earlier one lives. Flushing completes the removal at once instead of leaving it
        // queued.
        m.node()->destroy();
        h.runtime().flushDestroys();
    }
}

TEST_F(RemoteStatus, ANonDecimalAppVersionLeavesTheSceneValue) {
    // With two points the text is not a decimal number, so versionID keeps the scene's 0.5. The
    // fetched status is unaffected and still becomes 1.5.
    cpManager::appVersion = "0.1.0";
    server.serve("/status.txt", "1.5");
    cpManager& m = addManager(true, {});
    ASSERT_TRUE(settle());
    EXPECT_EQ(m.versionID, 0.5f);
    EXPECT_EQ(m.AdsVersionID, 1.5f);
}

TEST_F(RemoteStatus, WithTheBackendOffNothingIsAskedAndTheVersionStays) {
    server.serve("/status.txt", "1.5");
    cpManager& m = addManager(false, {});
    ASSERT_TRUE(settle());
    // Hit counts cannot be negative, so a sum of zero means neither address was asked.
    EXPECT_EQ(server.hits("/status.txt") + server.hits("/banner.txt"), 0);
    EXPECT_EQ(m.versionID, 0.5f);
    EXPECT_EQ(m.AdsVersionID, 1.0f);
}

TEST_F(RemoteStatus, AServerThatNeverAnswersLeavesTheGamePlayableAndTheDefaultsInForce) {
    server.serveNever("/status.txt");
    server.serveNever("/banner.txt");
    server.serveNever("/a.png");
    server.serveNever("/link0.txt");
    cpManager& m = addManager();
    // Set by hand so that a timeout overwriting the text with an empty answer would be noticed.
    m.getBannerStatus = "True";
    LoadCp& tile = addTile(0);

    // Frames go on at their pace while the requests hang.
    const auto before = std::chrono::steady_clock::now();
    h.advance(1.0f);
    // One second of game time must pass in less than one second of real time, which fails if a
    // frame blocks on a request. The pending count below confirms that requests really were
    // outstanding.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    EXPECT_GT(web->pending(), 0);
    EXPECT_EQ(m.AdsVersionID, 1.0f);
    EXPECT_EQ(m.getBannerStatus, "True");

    ASSERT_TRUE(settle()) << "the requests time out";
    EXPECT_EQ(m.AdsVersionID, 1.0f);
    EXPECT_EQ(m.getBannerStatus, "True") << "no answer is not a banner text";
    EXPECT_TRUE(m.getAdsStatus.empty());
    EXPECT_FALSE(shown(tile));
    EXPECT_TRUE(m._links[0].Link.empty());
}

TEST_F(RemoteStatus, TheStatusRequestsRunBeforeAndWithoutConsent) {
    Analytics::setConsentGiven(false);
    server.serve("/status.txt", "2");
    cpManager& m = addManager(true, {});
    ASSERT_TRUE(settle());
    EXPECT_EQ(m.AdsVersionID, 2.0f);
}

TEST_F(RemoteStatus, ServicesJsonOverridesTheSceneAddresses) {
    // A second server, so the hit counts show whether the addresses came from the file or from the
    // scene.
    tests::LoopbackHttpServer tester;
    tester.serve("/s.txt", "3.5");
    tester.serve("/b.txt", "true");
    tester.serve("/p.png", pngBytes(4, 4), "image/png");
    tester.serve("/l.txt", "https://store.test/other");
    // The file must be complete before the manager is added. The stream is a temporary, so it is
    // flushed and closed at the end of this statement.
    std::ofstream(h.dataDirectory() / kOnlineSettingsFile)
        << R"({"isAdBackendCall": true, "AdsStatusLink": ")" << tester.url("/s.txt")
        << R"(", "bannerAdLink": ")" << tester.url("/b.txt")
        << R"(", "links": [{"name": "Other", "TextUrl": ")" << tester.url("/l.txt") << R"(", "ImageUrl": ")"
        << tester.url("/p.png") << R"("}]})";
    // The scene says false here while the file says true; the fetched 3.5 shows that the file
    // wins.
    cpManager& m = addManager(false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(m.AdsVersionID, 3.5f);
    EXPECT_EQ(m.getBannerStatus, "true");
    ASSERT_EQ(m._links.size(), 1u);
    EXPECT_EQ(m._links[0].Link, "https://store.test/other");
    EXPECT_EQ(m._links[0].CpTexture.width, 4);
    EXPECT_EQ(server.hits("/status.txt") + server.hits("/a.png"), 0) << "the scene's addresses are not used";
}

TEST_F(RemoteStatus, ABadServicesJsonLeavesTheSceneSettings) {
    server.serve("/status.txt", "1.5");
    // The address is a number where text is needed. Had the valid false beside it been applied, no
    // status would be fetched and AdsVersionID would stay at 1.0 instead of reaching 1.5.
    std::ofstream(h.dataDirectory() / kOnlineSettingsFile)
        << R"({"isAdBackendCall": false, "AdsStatusLink": 5})";
    cpManager& m = addManager(true, {});
    ASSERT_TRUE(settle());
    EXPECT_EQ(m.AdsVersionID, 1.5f) << "the whole file is ignored, its valid keys too";
    EXPECT_TRUE(m.isAdBackendCall);
}

}  // namespace

namespace {

TEST_F(RemoteStatus, ALaterManagerRemovesItselfAndFetchesNothing) {
    server.serve("/status.txt", "1.5");
    cpManager& first = addManager(true, {});
    ASSERT_TRUE(settle());
    cpManager& copy = addManager(true, {});
    // The reference tells whether the component still exists, which the plain C++ reference cannot
    // do once the copy is destroyed.
    engine::Ref<cpManager> copyRef(&copy);
    ASSERT_TRUE(settle());
    h.runtime().flushDestroys();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(cpManager::instance(h.runtime()), &first);
    // The one hit belongs to the first manager; a fetch by the copy would make it two.
    EXPECT_EQ(server.hits("/status.txt"), 1);
}

}  // namespace
