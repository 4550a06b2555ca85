// The web request service's main paths against a real HTTP server on the loopback address.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/testing/AllocationCounter.h"
#include "tests/engine/net/WebRequestsTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using engine::net::CurlWebRequests;
using engine::net::WebResponse;
using Clock = std::chrono::steady_clock;

std::string pngBytes(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> png;
    std::string error;
    EXPECT_TRUE(engine::render::encodePng(width, height, rgba.data(), png, error)) << error;
    return {png.begin(), png.end()};
}

/// Waits (without running frames) until the server has seen `count` requests for `path`.
bool waitForHits(const tests::LoopbackHttpServer& server, const std::string& path, int count) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (server.hits(path) < count)
        if (Clock::now() > deadline)
            return false;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return true;
}

TEST(CurlWebRequests, TextArrivesOnlyDuringBeginFrameOnTheFrameThread) {
    tests::LoopbackHttpServer server;
    server.serve("/status.txt", "1.5\n");
    CurlWebRequests web(tests::quickLimits());
    engine::Runtime runtime;

    bool inBeginFrame = false;
    int calls = 0;
    WebResponse got;
    std::thread::id calledOn;
    web.getText(server.url("/status.txt"), [&](const WebResponse& response) {
        ++calls;
        got = response;
        calledOn = std::this_thread::get_id();
        EXPECT_TRUE(inBeginFrame) << "callback outside beginFrame";
    });
    EXPECT_EQ(web.pending(), 1);

    // The answer is in well before this; without a frame nobody is told.
    ASSERT_TRUE(waitForHits(server, "/status.txt", 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(web.pending(), 1);

    ASSERT_TRUE(tests::runFramesUntil(web, runtime, [&] {
        inBeginFrame = true;
        return calls > 0;
    }));
    inBeginFrame = false;
    web.beginFrame(runtime);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.text, "1.5\n");
    EXPECT_EQ(got.httpStatus, 200);
    EXPECT_EQ(got.url, server.url("/status.txt"));
    EXPECT_TRUE(got.error.empty());
    EXPECT_EQ(web.pending(), 0);
}

TEST(CurlWebRequests, PictureIsDecodedAndTextUpToTheCapIsKept) {
    tests::LoopbackHttpServer server;
    server.serve("/tile.png", pngBytes(3, 2), "image/png");
    const std::string fullText(CurlWebRequests::kMaxTextBytes, 'a');
    server.serve("/full.txt", fullText);
    server.serveChunked("/chunked.txt", fullText);
    CurlWebRequests web(tests::quickLimits());

    auto picture = tests::fetch(web, server.url("/tile.png"), true);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->ok) << picture->error;
    EXPECT_EQ(picture->picture.width, 3);
    EXPECT_EQ(picture->picture.height, 2);
    EXPECT_EQ(picture->picture.rgba.size(), 3u * 2u * 4u);
    EXPECT_TRUE(picture->text.empty());

    for (const char* path : {"/full.txt", "/chunked.txt"}) {
        auto text = tests::fetch(web, server.url(path));
        ASSERT_TRUE(text) << path;
        EXPECT_TRUE(text->ok) << text->error;
        EXPECT_EQ(text->text, fullText) << path;
    }
}

TEST(CurlWebRequests, ThreeRedirectsAreFollowed) {
    tests::LoopbackHttpServer server;
    server.redirect("/a", "/b");
    server.redirect("/b", "/c");
    server.redirect("/c", "/d");
    server.serve("/d", "landed");
    CurlWebRequests web(tests::quickLimits());

    auto got = tests::fetch(web, server.url("/a"));
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->text, "landed");
    EXPECT_EQ(got->url, server.url("/a"));
}

TEST(CurlWebRequests, ServerThatNeverAnswersTimesOutWithoutHoldingUpFrames) {
    tests::LoopbackHttpServer server;
    server.serveNever("/hang");
    auto limits = tests::quickLimits();
    limits.totalTimeoutMs = 300;
    CurlWebRequests web(limits);
    engine::Runtime runtime;

    std::optional<WebResponse> got;
    web.getText(server.url("/hang"), [&](const WebResponse& response) { got = response; });
    const auto started = Clock::now();
    Clock::duration longestFrame{};
    ASSERT_TRUE(tests::runFramesUntil(web, runtime, [&] {
        const auto before = Clock::now();
        web.beginFrame(runtime);
        longestFrame = std::max(longestFrame, Clock::now() - before);
        return got.has_value();
    }));
    const auto waited = Clock::now() - started;

    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->httpStatus, 0);
    EXPECT_NE(got->error.find(server.url("/hang")), std::string::npos) << got->error;
    EXPECT_NE(got->error.find("no complete answer within 300 ms"), std::string::npos) << got->error;
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, std::chrono::seconds(3));
    EXPECT_LT(longestFrame, std::chrono::milliseconds(50));
}

TEST(CurlWebRequests, DestroyingWithRequestsInFlightReturnsPromptlyAndCallsNothing) {
    tests::LoopbackHttpServer server;
    server.serveNever("/hang");
    server.serveSlow("/slow", "late", 3000);
    server.serve("/quick", "done");
    std::atomic<int> calls{0};
    auto count = [&](const WebResponse&) { ++calls; };
    // Default limits: nothing here would time out on its own.
    auto web = std::make_unique<CurlWebRequests>();
    web->getText(server.url("/hang"), count);
    web->getText(server.url("/slow"), count);
    web->getPicture(server.url("/hang"), count);
    web->getText(server.url("/quick"), count);    // finished but never handed back
    web->getText("file:///etc/hostname", count);  // refused, never handed back
    ASSERT_TRUE(waitForHits(server, "/hang", 2));
    ASSERT_TRUE(waitForHits(server, "/slow", 1));
    ASSERT_TRUE(waitForHits(server, "/quick", 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(web->pending(), 5);

    const auto before = Clock::now();
    web.reset();
    const auto destroying = Clock::now() - before;
    EXPECT_LT(destroying, std::chrono::milliseconds(500));
    EXPECT_EQ(calls.load(), 0);
}

TEST(CurlWebRequests, EachFailingAddressIsLoggedOnce) {
    tests::LoopbackHttpServer server;
    CurlWebRequests web(tests::quickLimits());
    engine::log::Capture capture;

    for (int i = 0; i < 3; ++i) {
        auto got = tests::fetch(web, server.url("/missing"));
        ASSERT_TRUE(got);
        EXPECT_FALSE(got->ok);
        EXPECT_EQ(got->httpStatus, 404);
    }
    auto other = tests::fetch(web, server.url("/also-missing"));
    ASSERT_TRUE(other);

    EXPECT_EQ(server.hits("/missing"), 3);
    EXPECT_EQ(capture.countContaining(engine::log::Level::Warn, server.url("/missing") + ":"), 1);
    EXPECT_EQ(capture.countContaining(engine::log::Level::Warn, server.url("/also-missing")), 1);
}

TEST(CurlWebRequests, IdleFramesAllocateNothing) {
    ASSERT_TRUE(engine::testing::countsAllocations());
    tests::LoopbackHttpServer server;
    server.serve("/status.txt", "1.4");
    CurlWebRequests web(tests::quickLimits());
    engine::Runtime runtime;
    ASSERT_TRUE(tests::fetch(web, server.url("/status.txt")));  // steady state after some use

    auto before = engine::testing::allocationCount();
    for (int i = 0; i < 1000; ++i)
        web.beginFrame(runtime);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0u) << "nothing under way";

    server.serveNever("/hang");
    web.getText(server.url("/hang"), [](const WebResponse&) {});
    ASSERT_TRUE(waitForHits(server, "/hang", 1));
    before = engine::testing::allocationCount();
    for (int i = 0; i < 1000; ++i)
        web.beginFrame(runtime);
    EXPECT_EQ(engine::testing::allocationCount() - before, 0u) << "a request under way";
}

}  // namespace
