// Gradient: blended and fixed evaluation with independent colour and alpha keys, and the
// content forms with their errors.

#include <gtest/gtest.h>

#include "engine/anim/Gradient.h"
#include "engine/content/Codec.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace engine::anim {
namespace {

using testing::readErrors;

// Compares r, g, b and a one by one, so a failure names the component. The time t only goes into
// the message.
void expectColour(const glm::vec4& actual, const glm::vec4& expected, float t) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i << " at t = " << t;
}

// Reads a gradient that is expected to be valid. The first error is looked up only on failure,
// since the list is empty otherwise.
Gradient readGradient(const std::string& json) {
    ReadContext ctx(nullptr, "test.json");
    Gradient g;
    Codec<Gradient>::read(Json::parse(json), g, ctx);
    EXPECT_FALSE(ctx.failed()) << (ctx.failed() ? ctx.errors().front() : "");
    return g;
}

TEST(GradientTest, BlendInterpolatesColourAndAlphaOnTheirOwnKeys) {
    const Gradient g({{0.0f, {1, 0, 0}}, {1.0f, {0, 0, 1}}}, {{0.0f, 1.0f}, {0.25f, 0.0f}});
    // Alpha has already reached its last key at 0.25 and is held at 0, while colour is only
    // halfway from red to blue.
    expectColour(g.evaluate(0.5f), {0.5f, 0, 0.5f, 0}, 0.5f);
    // The same t falls at different fractions of the two tracks: 0.125 of the way for colour, but
    // 0.125 / 0.25 = half for alpha.
    expectColour(g.evaluate(0.125f), {0.875f, 0, 0.125f, 0.5f}, 0.125f);
    // Held at the end keys outside their times.
    expectColour(g.evaluate(-1.0f), {1, 0, 0, 1}, -1.0f);
    expectColour(g.evaluate(2.0f), {0, 0, 1, 0}, 2.0f);
    // The default health colours: red at 0 to orange at 1.
    const Gradient health = Gradient::between({1, 0.1f, 0.1f, 1}, {1, 0.75f, 0.25f, 1});
    // Halfway, green is (0.1 + 0.75) / 2 = 0.425 and blue (0.1 + 0.25) / 2 = 0.175.
    expectColour(health.evaluate(0.5f), {1, 0.425f, 0.175f, 1}, 0.5f);
}

TEST(GradientTest, FixedShowsTheFirstKeyAtOrAfterT) {
    Gradient g({{0.3f, {1, 0, 0}}, {0.6f, {0, 1, 0}}, {1.0f, {0, 0, 1}}}, {{0.5f, 0.2f}, {1.0f, 0.8f}},
               GradientMode::Fixed);
    // A key's own time still belongs to that key: 0.3 is red, 0.31 is already green. Alpha changes
    // separately, so 0.5 and 0.55 share green but differ in alpha. Past the last key, as at 1.5,
    // the last one holds.
    const std::pair<float, glm::vec4> cases[] = {
        {0.1f, {1, 0, 0, 0.2f}},  {0.3f, {1, 0, 0, 0.2f}}, {0.31f, {0, 1, 0, 0.2f}}, {0.5f, {0, 1, 0, 0.2f}},
        {0.55f, {0, 1, 0, 0.8f}}, {0.9f, {0, 0, 1, 0.8f}}, {1.5f, {0, 0, 1, 0.8f}},
    };
    for (const auto& [t, expected] : cases)
        expectColour(g.evaluate(t), expected, t);
}

TEST(GradientTest, NoKeysIsOpaqueWhite) {
    // White with full alpha leaves a colour unchanged when multiplied by it.
    expectColour(Gradient().evaluate(0.4f), {1, 1, 1, 1}, 0.4f);
}

TEST(GradientTest, ContentFormsRead) {
    // [time, colour] keys give colour and alpha together; "#RRGGBB" and [r, g, b] are opaque.
    const Gradient shortForm = readGradient(R"([[0, [1, 0, 0, 0.5]], [0.5, "#00FF00"], [1, [0, 0, 1]]])");
    // Halfway between the first two keys, alpha goes from 0.5 to the 1 implied by "#00FF00",
    // giving 0.75.
    expectColour(shortForm.evaluate(0.25f), {0.5f, 0.5f, 0, 0.75f}, 0.25f);
    expectColour(shortForm.evaluate(1.0f), {0, 0, 1, 1}, 1.0f);
    const Gradient object = readGradient(
        R"({"colorKeys": [[0, "#FF0000"], [1, [0, 0, 1]]], "alphaKeys": [[0, 1], [1, 0]], "mode": "Fixed"})");
    EXPECT_EQ(object.mode, GradientMode::Fixed);
    // At 0.5 Fixed takes the keys at 1, blue with alpha 0. Blend would give half of each, so this
    // shows the mode is applied as well as stored.
    expectColour(object.evaluate(0.5f), {0, 0, 1, 0}, 0.5f);
}

TEST(GradientTest, WrittenGradientsReadBackTheSame) {
    // The components 0.5 and 0.25 are not whole steps of 1/255 (0.5 * 255 = 127.5), so writing
    // colours as two-digit hex would not bring them back. The single alpha key and the non-default
    // track times must survive too.
    Gradient g({{0.0f, {1, 0.5f, 0}}, {0.75f, {0, 0.25f, 1}}}, {{0.25f, 0.5f}}, GradientMode::Fixed);
    WriteContext w(nullptr);
    EXPECT_EQ(readGradient(Codec<Gradient>::write(g, w).dump()), g);
}

TEST(GradientTest, ContentErrorsNameThePlace) {
    // Times are limited to 0 to 1 and must stay in order. Which colours are accepted depends on
    // the form: eight hex digits are refused inside "colorKeys", because alpha has its own list
    // there.
    const std::pair<const char*, const char*> cases[] = {
        {"[[1.5, [1, 0, 0]]]", "test.json /0/0: expected a time from 0 to 1, got 1.5"},
        {"[[0.5, [1, 0, 0]], [0.2, [0, 1, 0]]]",
         "test.json /1/0: key times must not decrease: 0.2 comes after 0.5"},
        {R"([[0, "#GG0000"]])",
         R"(test.json /0/1: expected a colour "#RRGGBB" or "#RRGGBBAA", got "#GG0000")"},
        {"[[0, [1, 0]]]",
         R"(test.json /0/1: expected a colour [r, g, b], [r, g, b, a] or "#RRGGBB", got an array)"},
        {"[[0, [1, 0, 0], 3]]", "test.json /0: expected a key [time, colour], got an array of 3"},
        {R"({"colorKeys": [[0, "#FF000080"]]})",
         R"(test.json /colorKeys/0/1: a colour key has no alpha (alpha goes in "alphaKeys"), got "#FF000080")"},
        {R"({"alphaKeys": [[0, "opaque"]]})", R"(test.json /alphaKeys/0/1: expected a number, got "opaque")"},
        {R"({"mode": "Smooth"})", R"(test.json /mode: expected Blend or Fixed, got "Smooth")"},
        {R"({"colours": []})", "test.json /colours: Gradient has no field 'colours'"},
        {"7",
         "test.json /: expected a gradient (a list of [time, colour] keys or an object with \"colorKeys\"), "
         "got 7"},
    };
    for (const auto& [json, message] : cases) {
        const auto errors = readErrors<Gradient>(json, Codec<Gradient>::read);
        // Stops here on any other count, so errors[0] is never read from an empty list.
        ASSERT_EQ(errors.size(), 1u) << json;
        EXPECT_EQ(errors[0], message);
    }
}

}  // namespace
}  // namespace engine::anim
