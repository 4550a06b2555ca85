/*
 * Feeds addresses to openAddress and checks which ones reach the launcher, what is logged for a
 * refused one, and what happens with no launcher set. The launcher is shared state: the fixture
 * installs one that records instead of opening, and takes it out again afterwards. The escaping
 * and cutting of refused text are also tested directly through printableText.
 */
#include "engine/platform/OpenAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PrintableText.h"

namespace {

using engine::platform::openAddress;

class OpenAddress : public ::testing::Test {
protected:
    // The lambda captures this, so the launcher must not outlive the fixture; the destructor
    // replaces it with an empty one.
    OpenAddress() {
        engine::platform::setAddressLauncher([this](const std::string& a) {
            opened.push_back(a);
            return true;
        });
    }
    ~OpenAddress() override { engine::platform::setAddressLauncher({}); }
    std::vector<std::string> opened;
};

TEST_F(OpenAddress, OnlyHttpsAddressesWithAHostReachTheLauncher) {
    struct Case {
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"https://ironstride.example/privacy", true},
        {"HTTPS://ironstride.example", true},
        {"http://ironstride.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a.example/x y", false},
        {"https://a.example/\n--help", false},
        {"-https://a.example", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The fixture's list is shared by all cases, so it is emptied to let the size below count
        // this address alone.
        opened.clear();
        EXPECT_EQ(openAddress(c.address), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opened[0], c.address);
        }
    }
}

// A refused address is outside text: the warning shows it escaped and cut, so it can neither
// forge a log line nor fill the log.
TEST_F(OpenAddress, RefusedAddressIsLoggedEscapedAndCut) {
    struct Case {
        std::string address;
        std::string shown;
    };
    const std::string huge = "ftp://" + std::string(1 << 20, 'a');
    const Case cases[] = {
        {"http://a.example/\n[error] forged\r", R"(http://a.example/\x0a[error] forged\x0d)"},
        {R"(http://a.example/\n)", R"(http://a.example/\x5cn)"},
        {"javascript:\"x\"\x7f\xff", R"(javascript:\x22x\x22\x7f\xff)"},
        {huge, "ftp://" + std::string(114, 'a') + "... (1048582 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A new capture for each case, so exactly one record means this address gave one warning.
        engine::log::Capture log;
        EXPECT_FALSE(openAddress(c.address));
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.records()[0].message,
                  "Refused to open \"" + c.shown + "\": only https: addresses with a host are opened");
    }
    EXPECT_TRUE(opened.empty());
}

TEST(PrintableText, KeepsPlainTextAndCutsOnlyPastTheLimit) {
    using engine::platform::printableText;
    EXPECT_EQ(printableText("https://a.example/p?q=1"), "https://a.example/p?q=1");
    EXPECT_EQ(printableText("abcd", 4), "abcd");
    // The limit is inclusive: four bytes pass whole at a limit of 4, while five are cut to four
    // and followed by the original size.
    EXPECT_EQ(printableText("abcde", 4), "abcd... (5 bytes)");
    // The explicit length of 3 carries the zero byte along; built from the bare literal, the view
    // would end after "a".
    EXPECT_EQ(printableText(std::string_view("a\0b", 3)), R"(a\x00b)");
}

TEST(OpenAddressWithoutLauncher, AcceptedAddressesOpenNothingAndReportIt) {
    engine::platform::setAddressLauncher({});
    EXPECT_FALSE(openAddress("https://ironstride.example"));
}

}  // namespace
