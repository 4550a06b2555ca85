// Promotion tiles over the manager's pictures and links, fetched from a loopback server.

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/OpenAddress.h"
#include "services/online/AnalyticsFileSink.h"
#include "tests/services/online/OnlineFixture.h"

namespace {

using PromotionTile = OnlineFixture;

// The first picture is slow, so a request for the second during the wait would show up as a hit.
// The widths 2 and 3 differ on purpose: pictures stored in each other's slots would fail the
// checks.
TEST_F(PromotionTile, PicturesAndLinksAreFetchedOneAtATimeInOrder) {
    server.serveSlow("/a.png", pngBytes(2, 2), 300);
    server.serve("/b.png", pngBytes(3, 3), "image/png");
    server.serve("/link0.txt", "https://store.test/a");
    server.serve("/link1.txt", "https://store.test/b");
    cpManager& m = addManager(false, {"/a.png", "/b.png"});
    h.step();
    h.advance(0.1f);
    EXPECT_EQ(server.hits("/b.png"), 0) << "the second picture waits for the first";
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.hits("/a.png"), 1);
    EXPECT_EQ(server.hits("/b.png"), 1);
    EXPECT_EQ(m._links[0].CpTexture.width, 2);
    EXPECT_EQ(m._links[1].CpTexture.width, 3);
    EXPECT_EQ(m._links[0].Link, "https://store.test/a");
    EXPECT_EQ(m._links[1].Link, "https://store.test/b");
}

TEST_F(PromotionTile, ATileCreatedAfterTheSequencesShowsAtOnceWithNoRequest) {
    server.serve("/a.png", pngBytes(2, 2), "image/png");
    server.serve("/link0.txt", "https://store.test/a");
    addManager(false);
    ASSERT_TRUE(settle());
    // The tile is added only after all requests have settled. The hit counts that stay at 1
    // therefore prove it took the picture from the manager and asked for nothing itself.
    LoadCp& tile = addTile(0);
    h.step();
    EXPECT_TRUE(shown(tile));
    EXPECT_EQ(web->pending(), 0);
    EXPECT_EQ(server.hits("/a.png"), 1);
    EXPECT_EQ(server.hits("/link0.txt"), 1);
    EXPECT_EQ(tile.YourRawImage->picture()->width, 2);
}

TEST_F(PromotionTile, AnEarlyTileFetchesThePictureItself) {
    server.serveSlow("/a.png", pngBytes(2, 2), 200);
    server.serve("/b.png", pngBytes(5, 5), "image/png");
    cpManager& m = addManager(false, {"/a.png", "/b.png"});
    // Tile 1 wants the second picture while the manager is still held up by the slow first one. It
    // sends its own request, and the manager asks again when its turn comes, which makes two hits
    // on /b.png.
    LoadCp& early = addTile(1);
    h.step();
    EXPECT_FALSE(shown(early)) << "hidden until its picture has come";
    ASSERT_TRUE(settle());
    EXPECT_TRUE(shown(early));
    EXPECT_EQ(server.hits("/b.png"), 2) << "the tile's own request and the manager's";
    EXPECT_EQ(m._links[1].CpTexture.width, 5);
}

TEST_F(PromotionTile, AGarbagePictureLeavesTheTileHiddenAndItsButtonDead) {
    // The body opens with the PNG signature and is sent as image/png, so neither of these is
    // enough for acceptance; the picture has to decode.
    server.serve("/a.png", "\x89PNG\r\n\x1a\n this is not a picture", "image/png");
    server.serve("/link0.txt", "https://store.test/a");
    cpManager& m = addManager(false);
    LoadCp& tile = addTile(0);
    ASSERT_TRUE(settle());
    engine::Node* picture = tile.YourRawImage->node();
    EXPECT_FALSE(picture->activeSelf());
    EXPECT_FALSE(picture->getComponent<engine::ui::Button>()->interactable);
    EXPECT_FALSE(picture->child(0)->activeSelf());
    EXPECT_TRUE(m._links[0].CpTexture.empty());
    EXPECT_EQ(m._links[0].Link, "https://store.test/a") << "the link still arrives";
}

TEST_F(PromotionTile, ATileBeyondTheListStaysHidden) {
    addManager(false, {});
    // Index 3 against an empty list, so the tile has neither a picture nor a link to look up.
    LoadCp& tile = addTile(3);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(tile.YourRawImage->node()->activeSelf());
    tile.OpenLink();  // opens nothing, reads nothing out of range
}

TEST_F(PromotionTile, OpenLinkOpensTheHttpsLinkAndReportsItAfterConsent) {
    server.serve("/a.png", pngBytes(2, 2), "image/png");
    // The quotes in the link test the event file's escaping: written raw they would break the JSON
    // line, while the parsed event must equal the link exactly.
    server.serve("/link0.txt", "https://store.test/app?id=\"7\"");
    addManager(false);
    LoadCp& tile = addTile(0);
    ASSERT_TRUE(settle());
    std::vector<std::string> opened;
    engine::platform::setAddressLauncher([&](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    Analytics::setConsentGiven(true);
    tile.OpenLink();
    // The launcher captures a local vector by reference, so it is removed before the test returns.
    engine::platform::setAddressLauncher({});
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.test/app?id=\"7\""});
    std::ifstream in(h.dataDirectory() / AnalyticsFileSink::kFileName);
    std::string line;
    // Asserted rather than expected, because parsing an empty line would throw instead of
    // reporting a plain failure.
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(nlohmann::json::parse(line).at("event"), "https://store.test/app?id=\"7\"");
}

TEST_F(PromotionTile, APlainHttpLinkIsNeverHandedToTheSystem) {
    server.serve("/a.png", pngBytes(2, 2), "image/png");
    server.serve("/link0.txt", "http://store.test/app");
    addManager(false);
    LoadCp& tile = addTile(0);
    ASSERT_TRUE(settle());
    int launches = 0;
    // Returns true on any call, as the counter is raised before the comparison; a launch would
    // thus look successful and still be counted.
    engine::platform::setAddressLauncher([&](const std::string&) { return ++launches > 0; });
    tile.OpenLink();
    engine::platform::setAddressLauncher({});
    EXPECT_EQ(launches, 0);
}

}  // namespace
