/*
 * Checks which addresses openAddress hands to the installed launcher. The fixture's launcher
 * records what it gets and reports success, so each case compares the return value with what
 * really arrived. The launcher is shared state outside the fixture, so tests set it before the
 * call and the fixture clears it afterwards.
 */
#include "engine/platform/OpenAddress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::platform::openAddress;

class OpenAddress : public ::testing::Test {
protected:
    OpenAddress() {
        engine::platform::setAddressLauncher([this](const std::string& a) {
            opened.push_back(a);
            return true;
        });
    }
    // The launcher's lambda holds this fixture's pointer, so it must be replaced before opened is
    // destroyed.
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
        opened.clear();
        EXPECT_EQ(openAddress(c.address), c.opens);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opened[0], c.address);
        }
    }
}

TEST(OpenAddressWithoutLauncher, AcceptedAddressesOpenNothingAndReportIt) {
    // Sets an empty launcher explicitly, so the result does not depend on which test ran before.
    engine::platform::setAddressLauncher({});
    EXPECT_FALSE(openAddress("https://ironstride.example"));
}

}  // namespace
