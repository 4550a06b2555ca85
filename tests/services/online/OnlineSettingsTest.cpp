/*
 * Feeds JSON text and files to the online settings reader and checks what is overridden and how
 * errors are worded. Each setting is optional: a key that is absent stays unset, so the caller can
 * tell it from one that was given. A single bad field rejects the whole text, while a missing file
 * counts as success without overrides. The name passed along with the text appears in the error
 * message, followed by the path of the field.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/testing/Harness.h"
#include "services/online/OnlineSettings.h"

namespace {

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the next line reads it. Binary mode keeps line ends as given.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(OnlineSettings, EveryKeyOfAGoodFileOverrides) {
    const auto r = parseOnlineSettings(R"({"isAdBackendCall": true,
        "AdsStatusLink": "http://127.0.0.1:8080/status.txt", "bannerAdLink": "https://ads.test/banner.txt",
        "links": [{"name": "Arena", "TextUrl": "http://127.0.0.1:8080/a.txt", "ImageUrl": "HTTP://127.0.0.1:8080/a.png"}],
        "PrivacyPolicyLink": "https://policy.test/privacy"})",
                                       "services.json");
    ASSERT_TRUE(r.ok()) << r.error;
    // Compares an optional with a plain value, so an unset field fails here as well as a wrong
    // one.
    EXPECT_EQ(r.settings.isAdBackendCall, true);
    EXPECT_EQ(r.settings.AdsStatusLink, "http://127.0.0.1:8080/status.txt");
    EXPECT_EQ(r.settings.bannerAdLink, "https://ads.test/banner.txt");
    ASSERT_TRUE(r.settings.links);
    ASSERT_EQ(r.settings.links->size(), 1u);
    EXPECT_EQ((*r.settings.links)[0].name, "Arena");
    // The scheme is matched without regard to case, and the address is kept as written, not turned
    // into lower case.
    EXPECT_EQ((*r.settings.links)[0].ImageUrl, "HTTP://127.0.0.1:8080/a.png");
    EXPECT_EQ(r.settings.PrivacyPolicyLink, "https://policy.test/privacy");
}

TEST(OnlineSettings, OnlyThePresentKeysOverride) {
    const auto r = parseOnlineSettings(R"({"bannerAdLink": "http://127.0.0.1:1/b"})", "services.json");
    ASSERT_TRUE(r.ok()) << r.error;
    // Tests whether the setting is present, not what it holds: a given false would count as
    // present.
    EXPECT_FALSE(r.settings.isAdBackendCall);
    EXPECT_FALSE(r.settings.AdsStatusLink);
    EXPECT_FALSE(r.settings.links);
    EXPECT_TRUE(r.settings.bannerAdLink);
}

TEST(OnlineSettings, ABadFileNamesFileFieldAndValueAndOverridesNothing) {
    struct Case {
        const char* text;
        const char* expected;  // part of the message after the file name
    };
    const Case cases[] = {
        {R"({"isAdBackendCall": "yes"})", "/isAdBackendCall: expected true or false, got \"yes\""},
        {R"({"isAdBackendCall": true, "AdsStatusLink": "ftp://x/status"})",
         "/AdsStatusLink: expected an \"http://\" or \"https://\" address, got \"ftp://x/status\""},
        {R"({"AdsStatusLink": "file:///etc/passwd"})", "/AdsStatusLink: expected"},
        {R"({"bannerAdLink": "http://"})", "/bannerAdLink: expected"},
        {R"({"PrivacyPolicyLink": "http://policy.test"})",
         "/PrivacyPolicyLink: expected an \"https://\" address, got \"http://policy.test\""},
        {R"({"links": [{"TextUrl": "http://a/t"}]})", "/links/0: expected an object with"},
        {R"({"links": [{"TextUrl": "http://a/t", "ImageUrl": 3}]})", "/links/0/ImageUrl: expected"},
        {R"({"links": [{"TextUrl": "http://a/t", "ImageUrl": "http://a/i", "Link": "x"}]})",
         "/links/0/Link: unknown field"},
        {R"({"AdStatusLink": "http://a/s"})", "/AdStatusLink: unknown field"},
        {R"([1, 2])", "/: expected an object"},
        {R"({"isAdBackendCall": tru)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        const auto r = parseOnlineSettings(c.text, "/data/services.json");
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.error.find("/data/services.json"), std::string::npos) << r.error;
        // Looks for a part of the message, so rows may give just its beginning where the rest adds
        // nothing.
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
        EXPECT_FALSE(r.settings.isAdBackendCall || r.settings.AdsStatusLink || r.settings.links) << c.text;
    }
}

TEST(OnlineSettings, TheFileInTheDataDirectoryIsRead) {
    engine::testing::Harness h;
    EXPECT_EQ(onlineDataDirectory(), h.dataDirectory());
    EXPECT_FALSE(onlineSettings().AdsStatusLink) << "no file: no override";

    // Creating a second harness moves the data directory to its own, although `h` is still alive.
    // The settings read below must therefore come from the new file and not from the earlier,
    // empty answer.
    engine::testing::Harness other;
    writeFile(other.dataDirectory() / kOnlineSettingsFile, R"({"AdsStatusLink": "http://127.0.0.1:9/s"})");
    EXPECT_EQ(onlineSettings().AdsStatusLink, "http://127.0.0.1:9/s");

    // Having no settings file is the normal case, so it must not be reported as an error.
    const auto missing = loadOnlineSettings(other.dataDirectory() / "absent.json");
    EXPECT_TRUE(missing.ok());
    writeFile(other.dataDirectory() / "bad.json", "{\"links\": 5}");
    const auto bad = loadOnlineSettings(other.dataDirectory() / "bad.json");
    // The message joins the file, the field's path and the value found, so a wrong entry can be
    // located from the message alone.
    EXPECT_NE(bad.error.find("bad.json /links: expected an array of links, got 5"), std::string::npos)
        << bad.error;
}

}  // namespace
