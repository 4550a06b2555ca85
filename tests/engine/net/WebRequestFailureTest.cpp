// Every kind of bad answer ends as a failed response naming the address, never as a crash, a hang
// or a half-filled success.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "tests/engine/net/WebRequestsTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using engine::net::CurlWebRequests;

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

/// A well-formed PNG start whose header claims a picture far beyond any sane size, so a decoder
/// that believed it would try to allocate gigabytes.
std::string pngClaimingHugeSize() {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string chunk = "IHDR";
    appendBigEndian(chunk, 60000);                    // width
    appendBigEndian(chunk, 60000);                    // height
    chunk += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    appendBigEndian(png, 13);
    png += chunk;
    appendBigEndian(png, crc32(chunk));
    png += std::string(64, '\0');
    return png;
}

/// The first half of a real PNG, served with its honest (short) length.
std::string cutPng() {
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 200);
    std::vector<std::uint8_t> png;
    std::string error;
    EXPECT_TRUE(engine::render::encodePng(16, 16, rgba.data(), png, error)) << error;
    return {png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)};
}

struct FailureCase {
    const char* name;
    std::function<void(tests::LoopbackHttpServer&)> setUp;
    std::string path;  // on the server; a full address when it holds "://" or ":" comes first
    bool picture;
    const char* reason;
    long httpStatus;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

std::string addressOf(const FailureCase& c, const tests::LoopbackHttpServer& server) {
    return c.path.front() == '/' ? server.url(c.path) : c.path;
}

class WebRequestFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WebRequestFailure, FailsNamingTheAddress) {
    const FailureCase& c = GetParam();
    tests::LoopbackHttpServer server;
    if (c.setUp) c.setUp(server);
    auto limits = tests::quickLimits();
    CurlWebRequests web(limits);

    const std::string address = addressOf(c, server);
    auto got = tests::fetch(web, address, c.picture);
    ASSERT_TRUE(got) << "no answer handed back";
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->url, address);
    EXPECT_NE(got->error.find(address), std::string::npos) << got->error;
    EXPECT_NE(got->error.find(c.reason), std::string::npos) << got->error;
    EXPECT_EQ(got->httpStatus, c.httpStatus);
    EXPECT_TRUE(got->text.empty());
    EXPECT_TRUE(got->picture.empty());
    EXPECT_TRUE(got->picture.rgba.empty());
}

const std::size_t kText = CurlWebRequests::kMaxTextBytes;
const std::size_t kPicture = CurlWebRequests::kMaxPictureBytes;

INSTANTIATE_TEST_SUITE_P(
    Answers, WebRequestFailure,
    ::testing::Values(
        FailureCase{"NotFound", nullptr, "/missing", false, "answered HTTP 404", 404},
        FailureCase{"ServerError", [](auto& s) { s.serve("/status.txt", "1.5", "text/plain", 500); },
                    "/status.txt", false, "answered HTTP 500", 500},
        FailureCase{"TextOverCapWithLength",
                    [](auto& s) { s.serve("/big.txt", std::string(kText + 1, 'a')); }, "/big.txt", false,
                    "larger than the limit of 65536 bytes", 200},
        FailureCase{"TextOverCapChunked",
                    [](auto& s) { s.serveChunked("/big.txt", std::string(kText + 1, 'a')); }, "/big.txt",
                    false, "larger than the limit of 65536 bytes", 200},
        FailureCase{"PictureOverCap",
                    [](auto& s) { s.serveChunked("/big.png", std::string(kPicture + 1, '\0'), 65536); },
                    "/big.png", true, "larger than the limit of 8388608 bytes", 200},
        FailureCase{"TruncatedBody", [](auto& s) { s.serveTruncated("/cut.txt", "half of it", 100); },
                    "/cut.txt", false, "ended before the length the server announced", 200},
        FailureCase{"GarbagePicture",
                    [](auto& s) { s.serve("/tile.png", "<html>not a picture</html>", "image/png"); },
                    "/tile.png", true, "picture was refused", 200},
        FailureCase{"HugeClaimedPicture",
                    [](auto& s) { s.serve("/tile.png", pngClaimingHugeSize(), "image/png"); }, "/tile.png",
                    true, "picture was refused", 200},
        FailureCase{"CutPicture", [](auto& s) { s.serve("/tile.png", cutPng(), "image/png"); }, "/tile.png",
                    true, "picture was refused", 200},
        FailureCase{"EmptyPicture", [](auto& s) { s.serve("/tile.png", "", "image/png"); }, "/tile.png", true,
                    "picture was refused", 200},
        FailureCase{"NotUtf8", [](auto& s) { s.serve("/status.txt", "1.4\xC0\xAF"); }, "/status.txt", false,
                    "not valid UTF-8", 200},
        FailureCase{"TooManyRedirects",
                    [](auto& s) {
                        s.redirect("/1", "/2");
                        s.redirect("/2", "/3");
                        s.redirect("/3", "/4");
                        s.redirect("/4", "/5");
                        s.serve("/5", "too far");
                    },
                    "/1", false, "more than 3 redirects", 302},
        FailureCase{"RedirectLoop", [](auto& s) { s.redirect("/loop", "/loop"); }, "/loop", false,
                    "more than 3 redirects", 302},
        FailureCase{"FileScheme", nullptr, "file:///etc/hostname", false, "only http: and https:", 0},
        FailureCase{"FtpScheme", nullptr, "ftp://127.0.0.1/status.txt", false, "only http: and https:", 0},
        FailureCase{"DataScheme", nullptr, "data:text/plain,1.5", false, "only http: and https:", 0},
        FailureCase{"NoScheme", nullptr, "127.0.0.1/status.txt", false, "only http: and https:", 0},
        FailureCase{"Empty", nullptr, "", false, "only http: and https:", 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WebRequestFailure, RefusedConnectionNamesTheAddress) {
    tests::LoopbackHttpServer server;
    const std::string address = server.url("/status.txt");
    server.stop();
    CurlWebRequests web(tests::quickLimits());

    auto got = tests::fetch(web, address);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(got->httpStatus, 0);
    EXPECT_NE(got->error.find(address), std::string::npos) << got->error;
}

TEST(WebRequestFailure, SchemesAreRefusedBeforeAnyConnection) {
    tests::LoopbackHttpServer server;
    server.serve("/status.txt", "1.5");
    CurlWebRequests web(tests::quickLimits());
    // Same server, same path, only the scheme differs: nothing may reach it.
    std::string address = server.url("/status.txt");
    address.replace(0, 4, "gopher");
    auto got = tests::fetch(web, address);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(server.hits("/status.txt"), 0);
    // Schemes are matched whatever their case.
    std::string upper = server.url("/status.txt");
    upper.replace(0, 4, "HTTP");
    auto ok = tests::fetch(web, upper);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->ok) << ok->error;
}

}  // namespace

namespace {

TEST(WebRequestFailure, AddressWithCredentialsIsRefusedAndItsPasswordNeverShown) {
    tests::LoopbackHttpServer server;
    server.serve("/status.txt", "1.5");
    CurlWebRequests web(tests::quickLimits());
    engine::log::Capture capture;
    const std::string address =
        "http://tester:s3cret@127.0.0.1:" + std::to_string(server.port()) + "/status.txt";

    auto got = tests::fetch(web, address);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(server.hits("/status.txt"), 0);
    EXPECT_NE(got->error.find("http://***@127.0.0.1:"), std::string::npos) << got->error;
    EXPECT_NE(got->error.find("user name or password"), std::string::npos) << got->error;
    EXPECT_EQ(got->error.find("s3cret"), std::string::npos) << got->error;
    ASSERT_EQ(capture.countAtLeast(engine::log::Level::Warn), 1);
    EXPECT_EQ(capture.records().back().message.find("s3cret"), std::string::npos);
}

}  // namespace
