/*
 * Checks how the command line is read and how frames are paced. The option tests go through
 * parse(), which builds an argv, runs parseOptions on it and catches what it prints to stderr, so
 * a refusal is judged by its missing options, its exit code and its message. The pacing test needs
 * no real waiting, because FramePacer takes its clock and its sleep as functions; frameCapFor is
 * checked as a plain calculation.
 */
#include <gtest/gtest.h>

#include "app/FramePacer.h"
#include "app/Options.h"

namespace app {
namespace {

ParseResult parse(std::vector<std::string> args, std::string* err = nullptr) {
    args.insert(args.begin(), "ironstride");
    // argv holds pointers into the strings of args, so the program name has to be inserted before
    // they are taken: a later insertion could move the strings. args is a copy owned by this call
    // and outlives the parse.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    ParseResult r = parseOptions(static_cast<int>(argv.size()), argv.data());
    const std::string text = ::testing::internal::GetCapturedStderr();
    if (err) *err = text;
    return r;
}

TEST(Options, RefusesNumbersOutsideTheirStatedRange) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // An entry may stop before the end of the message, since the text is looked up as a substring.
    // 9223372036854775808 is one past the largest signed 64-bit value, the upper limit for a seed.
    const Case cases[] = {
        {{"--seconds", "nan"}, "--seconds: expected a number from 0 to 86400, got \"nan\""},
        {{"--seconds", "-1"}, "--seconds: expected a number from 0 to 86400, got \"-1\""},
        {{"--seconds", "inf"}, "--seconds: expected a number from 0 to 86400"},
        {{"--frame-time", "nan"}, "--frame-time: expected a number from 0.001 to 0.25, got \"nan\""},
        {{"--frame-time", "1"}, "--frame-time: expected a number from 0.001 to 0.25"},
        {{"--frames", "99999999999999999999999"}, "--frames: expected a whole number from 1 to 100000000"},
        {{"--frames", "-5"}, "--frames: expected a whole number from 1 to 100000000, got \"-5\""},
        {{"--frames", "0"}, "--frames: expected a whole number from 1 to 100000000, got \"0\""},
        {{"--frames", "2.5"}, "--frames: expected a whole number from 1 to 100000000"},
        {{"--width", "99999999999"}, "--width: expected a whole number from 160 to 7680"},
        {{"--max-fps", "0"}, "--max-fps: expected a number from 10 to 1000"},
        {{"--scene", ""}, "--scene: expected a scene name, got an empty one"},
        {{"--screenshot", "shot.jpg"}, "--screenshot: screenshots are PNG files"},
        {{"--log-level", "loud"}, "--log-level: unknown level \"loud\""},
        {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 9223372036854775807, got \"-1\""},
        {{"--seed", "9223372036854775808"}, "--seed: expected a whole number from 0 to 9223372036854775807"},
        {{"--seed", "1e3"}, "--seed: expected a whole number"},
        {{"--physics-threads", "0"}, "--physics-threads: expected a whole number from 1 to 64, got \"0\""},
        {{"--physics-threads", "65"}, "--physics-threads: expected a whole number from 1 to 64"},
        {{"--record", ""}, "--record: expected a file name, got an empty one"},
        {{"--record", "run.txt", "--replay", "/proc/self/exe"}, "--record: cannot record while replaying"},
    };
    for (const Case& c : cases) {
        std::string err;
        const ParseResult r = parse(c.args, &err);
        EXPECT_FALSE(r.options) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.exitCode, 2) << c.args[0] << " " << c.args[1];
        EXPECT_NE(err.find("ironstride: " + c.expected), std::string::npos) << err;
    }
}

TEST(Options, AcceptsTheEdgesAndLeavesUnsetStopsUnset) {
    // --frames, --frame-time, --seed and --physics-threads sit on their upper limits and --seconds
    // on its lower: 0 has to arrive as a set value, unlike the empty one after --headless. The
    // .PNG ending shows that capitals are accepted.
    ParseResult r = parse({"--frames", "100000000", "--seconds", "0", "--frame-time", "0.25", "--max-fps",
                           "144", "--screenshot", "out/Shot.PNG", "--scene", "ZN_Gameplay", "--seed",
                           "9223372036854775807", "--physics-threads", "64"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->frames, 100000000L);
    EXPECT_EQ(r.options->seconds, 0.0);
    EXPECT_FLOAT_EQ(r.options->frameTime, 0.25f);
    EXPECT_DOUBLE_EQ(r.options->maxFps, 144.0);
    EXPECT_EQ(r.options->scene, "ZN_Gameplay");
    EXPECT_EQ(r.options->seed, 9223372036854775807ull);
    EXPECT_EQ(r.options->physicsThreads, 64);

    r = parse({"--headless"});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->frames);
    EXPECT_FALSE(r.options->seconds);
    // An unset cap arrives as 0.0 and not as an empty optional; frameCapFor takes 0.0 as no
    // request.
    EXPECT_EQ(r.options->maxFps, 0.0);
    EXPECT_FALSE(r.options->seed);
    EXPECT_FALSE(r.options->physicsThreads);
}

TEST(FramePacer, SleepsToEachDeadlineAndRestartsAfterALongStall) {
    using namespace std::chrono_literals;
    FramePacer::Clock::time_point now{};
    std::vector<FramePacer::Clock::duration> sleeps;
    FramePacer pacer(
        50.0, [&] { return now; },
        [&](FramePacer::Clock::duration d) {
            sleeps.push_back(d);
            now += d;
        });
    pacer.waitForNextFrame();  // first frame: a whole period
    now += 5ms;                // a 5 ms frame
    pacer.waitForNextFrame();
    now += 25ms;  // overran by 5 ms: no sleep, the schedule keeps its pace
    pacer.waitForNextFrame();
    now += 10ms;  // back on schedule: 20 + 20 + 20 = 60, now at 55
    pacer.waitForNextFrame();
    now += 500ms;  // a stall: start over without catching up
    pacer.waitForNextFrame();
    now += 1ms;
    pacer.waitForNextFrame();
    // With a 20 ms period and now counted from 0: sleep 20 to 20; at 25 sleep 15 to 40; at 65 the
    // deadline 60 has passed, no sleep; at 75 sleep 5 to 80; at 580 the schedule restarts, no
    // sleep; at 581 sleep 19 to 600.
    const std::vector<FramePacer::Clock::duration> expected = {20ms, 15ms, 5ms, 19ms};
    EXPECT_EQ(sleeps, expected);
}

TEST(FramePacer, CapIsTheRequestElseTheDisplayElseSixty) {
    EXPECT_EQ(frameCapFor(144.0, 60), 144.0);
    EXPECT_EQ(frameCapFor(0.0, 75), 75.0);
    EXPECT_EQ(frameCapFor(0.0, 0), 60.0);
}

}  // namespace
}  // namespace app
