/*
 * Checks the choice of promotion panel and the two text-to-number parsers of cpManager.
 * parseNumber allows a sign and white space around the number, while parsePlainDecimal takes only
 * digits, with at most one point that has digits on both sides. Both return whether the text was a
 * number and leave the caller's value alone if it was not.
 */
#include <gtest/gtest.h>

#include "app/Registration.h"
#include "engine/testing/Harness.h"
#include "services/online/CrossPromotion.h"
#include "services/online/cpManager.h"

namespace {

TEST(CrossPromotion, ShowsTheFirstPanelOnlyAndSurvivesAnEmptyList) {
    app::registerAllTypes();
    engine::testing::Harness h;
    auto& scene = h.runtime().activate(std::make_unique<engine::Scene>("Promo"));
    auto* promo = scene.createRoot("Promo")->addComponent<CrossPromotion>();
    promo->CallCrossPromoAd();  // nothing to show, and nothing indexed

    engine::Node* first = scene.createRoot("First");
    engine::Node* second = scene.createRoot("Second");
    // Both start hidden, so an active panel can only come from the call below.
    first->setActive(false);
    second->setActive(false);
    promo->AdsArray = {first, second};
    promo->CallCrossPromoAd();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

TEST(RemoteStatusText, NumbersParseWithSurroundingWhiteSpaceAndNothingElseChangesTheValue) {
    struct Case {
        const char* text;
        bool parses;
        float value;
    };
    // The whole text must be one finite number: trailing letters, a second number, "nan", "inf"
    // and the overflowing "1e999" are refused. The value in a refused row is not used.
    const Case cases[] = {{"1.5", true, 1.5f},  {" 1.5\n", true, 1.5f}, {"\t2\r\n", true, 2.0f},
                          {"-1", true, -1.0f},  {"", false, 0},         {"  \n", false, 0},
                          {"1.5abc", false, 0}, {"abc", false, 0},      {"nan", false, 0},
                          {"inf", false, 0},    {"1e999", false, 0},    {"1.5 1.6", false, 0}};
    for (const Case& c : cases) {
        // 7 is not among the expected results, so a failed parse that writes anything, even 0, is
        // noticed.
        float v = 7.0f;
        EXPECT_EQ(cpManager::parseNumber(c.text, v), c.parses) << '"' << c.text << '"';
        EXPECT_EQ(v, c.parses ? c.value : 7.0f) << '"' << c.text << '"';
    }
}

TEST(AppVersion, OnlyAPlainDecimalVersionIsANumber) {
    struct Case {
        const char* text;
        bool parses;
        float value;
    };
    // "0.1.0" is a usual version but not a number, so it is refused whole and not read as 0.1.
    const Case cases[] = {{"1.4", true, 1.4f}, {"2", true, 2.0f}, {"0.1.0", false, 0}, {"1.", false, 0},
                          {".5", false, 0},    {"1e3", false, 0}, {" 1.4", false, 0},  {"v1.4", false, 0},
                          {"", false, 0},      {"-1.4", false, 0}};
    for (const Case& c : cases) {
        float v = 9.0f;
        EXPECT_EQ(cpManager::parsePlainDecimal(c.text, v), c.parses) << '"' << c.text << '"';
        EXPECT_EQ(v, c.parses ? c.value : 9.0f) << '"' << c.text << '"';
    }
}

}  // namespace
