// AnimationCurve: Hermite evaluation against hand-computed values, wrap modes, key editing,
// and the content forms with their errors.

#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/AnimationCurve.h"
#include "engine/content/Codec.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace engine::anim {
namespace {

using testing::readErrors;

struct Sample {
    float time;
    float value;
};

// Compares each sample to within 1e-5, since blending in float seldom lands exactly on the
// decimal. A miss is reported from inside this loop, so the message carries the time to show which
// sample failed.
void expectSamples(const AnimationCurve& c, std::initializer_list<Sample> samples) {
    for (const auto& s : samples)
        EXPECT_NEAR(c.evaluate(s.time), s.value, 1e-5f) << "at t = " << s.time;
}

// Parses the text and reads it through the codec, expecting no errors. A failure is recorded but
// does not end the test, so the caller still gets whatever was read. The first error is fetched
// only when the context failed, because front() on an empty list is undefined.
AnimationCurve readCurve(const std::string& json) {
    ReadContext ctx(nullptr, "test.json");
    AnimationCurve c;
    Codec<AnimationCurve>::read(Json::parse(json), c, ctx);
    EXPECT_FALSE(ctx.failed()) << (ctx.failed() ? ctx.errors().front() : "");
    return c;
}

TEST(AnimationCurveTest, HelpersEvaluateToKnownValues) {
    // A straight line stays straight between its keys and is held outside them.
    expectSamples(AnimationCurve::linear(0, 0, 2, 4),
                  {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {1.5f, 3}, {2, 4}, {3, 4}});
    // Flat tangents give the smoothstep 3s^2 - 2s^3.
    expectSamples(AnimationCurve::easeInOut(0, 0, 1, 1),
                  {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
    // The easing depends on the fraction of the span, not on absolute time. At 1.5 the fraction is
    // 0.5 / 2 = 0.25, the smoothstep gives 0.15625, and 10 + 10 * 0.15625 = 11.5625.
    expectSamples(AnimationCurve::easeInOut(1, 10, 3, 20), {{1.5f, 11.5625f}, {2, 15}});
    expectSamples(AnimationCurve::constant(0, 1, 7), {{-3, 7}, {0.5f, 7}, {9, 7}});
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
    // value = h00 v0 + h10 dt out0 + h01 v1 + h11 dt in1, with s the fraction of the segment.
    AnimationCurve bump({{0, 0, 0, 2}, {1, 0, 0, 0}});
    // Both values are 0, so only the h10 term is left, with h10 = s^3 - 2s^2 + s. At s = 0.5 it is
    // 0.125, times the tangent 2 gives 0.25; at s = 0.25 it is 0.140625, giving 0.28125.
    expectSamples(bump, {{0.5f, 0.25f}, {0.25f, 0.28125f}});
    // A segment of two seconds scales the tangents by its length.
    AnimationCurve wide({{2, 1, 0, 1}, {4, 3, 0.5f, 0}});
    // At s = 0.5 the sum is 0.5 * 1 + 0.125 * 2 * 1 + 0.5 * 3 - 0.125 * 2 * 0.5 = 2.125. Without
    // the factor dt = 2 it would be 2.0625.
    expectSamples(wide, {{3, 2.125f}});
    // A non-finite tangent holds the earlier key up to the next one.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
    // The jump happens exactly at the later key's time, so t = 1 already gives 5.
    expectSamples(step, {{0.5f, 1}, {0.99f, 1}, {1, 5}});
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(AnimationCurve().evaluate(3.0f), 0.0f);
    AnimationCurve one({{2, 4, 1, 1}});
    // One key spans no time, so a loop has no period to divide by. The key's value must come back
    // at every time, whatever the wrap mode.
    one.postWrap = CurveWrap::Loop;
    expectSamples(one, {{-5, 4}, {2, 4}, {10, 4}});
}

TEST(AnimationCurveTest, WrapModesRepeatTheKeyedSpan) {
    struct Case {
        CurveWrap pre, post;
        float time, value;
    };
    // The keyed span is t in [1, 3], rising linearly from 0 to 2.
    const Case cases[] = {
        {CurveWrap::Once, CurveWrap::Once, 0.0f, 0.0f},
        {CurveWrap::Once, CurveWrap::Once, 5.0f, 2.0f},
        {CurveWrap::Once, CurveWrap::Loop, 3.5f, 0.5f},
        {CurveWrap::Once, CurveWrap::Loop, 6.0f, 1.0f},
        {CurveWrap::Once, CurveWrap::PingPong, 3.5f, 1.5f},
        {CurveWrap::Once, CurveWrap::PingPong, 5.5f, 0.5f},
        {CurveWrap::Loop, CurveWrap::Once, 0.5f, 1.5f},
        {CurveWrap::PingPong, CurveWrap::Once, 0.5f, 0.5f},
        {CurveWrap::Loop, CurveWrap::Once, -2.5f, 0.5f},
        {CurveWrap::Once, CurveWrap::Loop, 0.0f, 0.0f},
    };
    // Before the span only preWrap counts, after it only postWrap, which is why the last case
    // stays at 0 despite its Loop. With a span of 2, Loop at 6 is 5 past the start, and 5 mod 2 =
    // 1. PingPong at 3.5 has gone 0.5 beyond the end and comes back to 2 - 0.5 = 1.5. Times before
    // the start must wrap to a positive offset: Loop at -2.5 is -3.5 from the start, which becomes
    // 0.5.
    for (const auto& c : cases) {
        AnimationCurve curve = AnimationCurve::linear(1, 0, 3, 2);
        curve.preWrap = c.pre;
        curve.postWrap = c.post;
        EXPECT_NEAR(curve.evaluate(c.time), c.value, 1e-5f)
            << curveWrapName(c.pre) << "/" << curveWrapName(c.post) << " at " << c.time;
    }
}

// Keys go in out of time order on purpose, and the tangents are checked after the last insertion,
// because a new neighbour changes the slope of keys already there.
TEST(AnimationCurveTest, AddedKeysStaySortedWithSmoothTangents) {
    AnimationCurve c;
    c.addKey(1, 1);
    c.addKey(0, 0);
    c.addKey(2, 0);
    ASSERT_EQ(c.keyCount(), 3u);
    EXPECT_EQ(c.keys()[0].time, 0.0f);
    EXPECT_EQ(c.keys()[2].time, 2.0f);
    // End keys slope towards their neighbour, the inner key between its neighbours.
    EXPECT_FLOAT_EQ(c.keys()[0].outTangent, 1.0f);
    // The slope runs from the previous key to the next one: (0 - 0) / (2 - 0) = 0, so the peak is
    // flat.
    EXPECT_FLOAT_EQ(c.keys()[1].inTangent, 0.0f);
    EXPECT_FLOAT_EQ(c.keys()[2].inTangent, -1.0f);
    // At 0.5 the rising half gives 0.125 * 1 from the out tangent plus 0.5 * 1 from the value,
    // 0.625. The falling half mirrors it.
    expectSamples(c, {{0.5f, 0.625f}, {1, 1}, {1.5f, 0.625f}});
}

TEST(AnimationCurveTest, ContentFormsRead) {
    // Two-number keys get tangents that keep a straight run straight.
    expectSamples(readCurve("[[0, 0], [1, 1], [2, 2]]"), {{0.25f, 0.25f}, {1.75f, 1.75f}});
    expectSamples(readCurve("[[0, 0, 0, 2], [1, 0, 0, 0]]"), {{0.5f, 0.25f}});
    // The word "step" stands in the outTangent place for an infinite tangent, which JSON numbers
    // cannot express. Short and long keys may be mixed in one list.
    expectSamples(readCurve("[[0, 1, 0, \"step\"], [1, 5]]"), {{0.5f, 1}});
    AnimationCurve looped =
        readCurve(R"({"keys": [[0, 0], [1, 1]], "postWrap": "Loop", "preWrap": "PingPong"})");
    EXPECT_EQ(looped.postWrap, CurveWrap::Loop);
    // The two times tell the modes apart: -0.25 mirrors to 0.25 under PingPong, where Loop would
    // give 0.75.
    expectSamples(looped, {{1.25f, 0.25f}, {-0.25f, 0.25f}});
}

TEST(AnimationCurveTest, WrittenCurvesReadBackTheSame) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve original({{0, 1, 0, inf}, {0.5f, 2, -1, 3}, {2, 0, 0.25f, 0}});
    original.postWrap = CurveWrap::PingPong;
    WriteContext w(nullptr);
    const Json written = Codec<AnimationCurve>::write(original, w);
    // Going through dump() makes the curve pass through real JSON text, so the infinite tangent
    // has to survive as something JSON can hold.
    EXPECT_EQ(readCurve(written.dump()), original);
    EXPECT_EQ(readCurve(Codec<AnimationCurve>::write(AnimationCurve::linear(0, 0, 1, 1), w).dump()),
              AnimationCurve::linear(0, 0, 1, 1));
}

TEST(AnimationCurveTest, ContentErrorsNameThePlace) {
    // The path in each message counts from zero through the nested lists: /1/0 is the first number
    // of the second key.
    const std::pair<const char*, const char*> cases[] = {
        {R"("fast")",
         R"(test.json /: expected a curve (a list of [time, value] keys or an object with "keys"), got "fast")"},
        {"[[0, 0], [0, 1, 2]]",
         "test.json /1: expected a key [time, value] or [time, value, inTangent, outTangent], got an array "
         "of 3"},
        {R"([[0, 0], ["a", 1]])", R"(test.json /1/0: expected a number, got "a")"},
        {R"([[0, 0, "flat", 0]])", R"(test.json /0/2: expected a number or "step", got "flat")"},
        {"[[1, 0], [0.5, 1]]", "test.json /1: key times must increase: 0.5 comes after 1"},
        {R"({"keys": [[0, 0]], "postWrap": "Bounce"})",
         R"(test.json /postWrap: expected Once, Loop or PingPong, got "Bounce")"},
        {R"({"key": []})", "test.json /key: AnimationCurve has no field 'key'"},
        {R"({"keys": 3})", "test.json /keys: expected a list of keys, got 3"},
    };
    for (const auto& [json, message] : cases) {
        const auto errors = readErrors<AnimationCurve>(json, Codec<AnimationCurve>::read);
        // Exactly one error is expected, so a bad value must not set off follow-up errors. The
        // assertion also guards the errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << json;
        EXPECT_EQ(errors[0], message);
    }
}

}  // namespace
}  // namespace engine::anim
