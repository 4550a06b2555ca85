/*
 * Turns argv into a checked Options value, or into an exit code once the reason has been printed.
 * Flags are first registered with CLI11, which fills plain strings, paths and switches. Numeric
 * flags arrive as text and are converted afterwards by readWhole and readReal, which report
 * through usageError. Checks on single values and on flag combinations follow, and the first
 * failure ends the parse with code 2. Parsing has to come before any count() query, because those
 * counts tell a given flag from an absent one.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>

#include "app/Numbers.h"
#include "app/Version.h"

namespace app {
namespace {

/// A numeric flag: read as text by the command-line library, checked here so every flag states
/// its real range in plain words and refuses NaN, infinities and values past the range.
struct NumberFlag {
    const char* name;
    const char* help;
    // Bound by reference when the flag is registered, so the NumberFlag must stay alive and in
    // place until parsing is over.
    std::string text;
    CLI::Option* option = nullptr;
};

// The result is always false, so a reader can report and fail in one return statement.
bool usageError(const std::string& flag, const std::string& message) {
    std::cerr << "ironstride: " << flag << ": " << message << "\nRun with --help for the options.\n";
    return false;
}

// An absent flag succeeds and leaves out untouched, which keeps defaults such as width 1280. The
// final cast has no check of its own: min and max must fit T.
template <class T>
bool readWhole(NumberFlag& flag, long long min, long long max, T& out) {
    if (!flag.option->count()) return true;
    std::string error;
    const std::optional<long long> v = parseWhole(flag.text, min, max, error);
    if (!v) return usageError(flag.name, error);
    out = static_cast<T>(*v);
    return true;
}

template <class T>
bool readReal(NumberFlag& flag, double min, double max, T& out) {
    if (!flag.option->count()) return true;
    std::string error;
    const std::optional<double> v = parseReal(flag.text, min, max, error);
    if (!v) return usageError(flag.name, error);
    out = static_cast<T>(*v);
    return true;
}

}  // namespace

ParseResult parseOptions(int argc, char** argv) {
    CLI::App cli{"Ironstride: a mech action game"};
    Options o;
    std::string logLevel = "info";
    std::string scene;
    std::string screenshot;
    NumberFlag frames{"--frames", "Quit after N frames (1 to 100000000)"};
    NumberFlag seconds{"--seconds", "Quit after S seconds of frame time (0 to 86400)"};
    NumberFlag frameTime{"--frame-time", "Headless frame time in seconds (0.001 to 0.25)"};
    NumberFlag width{"--width", "Window width (160 to 7680)"};
    NumberFlag height{"--height", "Window height (120 to 4320)"};
    NumberFlag seed{"--seed",
                    "Game seed, 0 to 9223372036854775807 (default: fixed headless, drawn in a window)"};
    NumberFlag physicsThreads{"--physics-threads", "Threads of batched physics queries (1 to 64)"};
    NumberFlag maxFps{
        "--max-fps", "Frame cap when vsync is unavailable (10 to 1000; default: the display's refresh rate)"};
    cli.set_version_flag("--version", std::string("ironstride ") + kVersion);
    cli.add_flag("--headless", o.headless,
                 "Run without a window (null renderer and audio, fixed frame time)");
    cli.add_flag("--autopilot", o.autopilot, "The AI drives the player's robot at the level's enemies");
    // Registration also sets f->option, which the readers dereference unconditionally. A new
    // numeric flag must be added to this list as well as to the reads below.
    for (NumberFlag* f : {&frames, &seconds, &frameTime, &width, &height, &maxFps, &seed, &physicsThreads})
        f->option = cli.add_option(f->name, f->text, f->help);
    cli.add_option("--data-dir", o.dataDir, "Directory of the player's stored data");
    CLI::Option* sceneOption = cli.add_option("--scene", scene, "Start scene (default ZN_Splash)");
    cli.add_option("--script", o.script, "QA script to run")->check(CLI::ExistingFile);
    CLI::Option* screenshotOption =
        cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame at exit (FILE.png)");
    CLI::Option* recordOption =
        cli.add_option("--record", o.record, "Write the run's seed and every input event to FILE");
    CLI::Option* replayOption =
        cli.add_option("--replay", o.replay, "Play a recorded run back in place of the devices")
            ->check(CLI::ExistingFile);
    cli.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off");
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
    // Help and version requests derive from ParseError in CLI11, so their handlers must come
    // first; otherwise --help would end with code 2. A missing --script or --replay file lands in
    // the last handler.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return {std::nullopt, cli.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, cli.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::cerr << "ironstride: " << e.what() << "\n"
                  << "Run with --help for the options.\n";
        return {std::nullopt, 2};
    }
    // Each emplace() engages its optional with zero to give the reader something to write into,
    // even when the flag is absent. The chain stops at the first bad number, so one error is
    // printed.
    const bool numbersOk = readWhole(frames, 1, 100'000'000, o.frames.emplace()) &&
                           readReal(seconds, 0.0, 86'400.0, o.seconds.emplace()) &&
                           readReal(frameTime, 0.001, 0.25, o.frameTime) &&
                           readWhole(width, 160, 7680, o.width) && readWhole(height, 120, 4320, o.height) &&
                           readReal(maxFps, 10.0, 1000.0, o.maxFps) &&
                           readWhole(seed, 0, INT64_MAX, o.seed.emplace()) &&
                           readWhole(physicsThreads, 1, 64, o.physicsThreads.emplace());
    if (!numbersOk) return {std::nullopt, 2};
    // Undoes the emplace() for flags not given. The test is the count, not the value, since zero
    // can be a real choice: --seed 0 stays set to 0, while no --seed becomes unset.
    if (!frames.option->count()) o.frames.reset();
    if (!seconds.option->count()) o.seconds.reset();
    if (!seed.option->count()) o.seed.reset();
    if (!physicsThreads.option->count()) o.physicsThreads.reset();
    if (recordOption->count() && replayOption->count()) {
        usageError("--record", "cannot record while replaying (--replay); record a run, then replay it");
        return {std::nullopt, 2};
    }
    if (recordOption->count() && o.record.empty()) {
        usageError("--record", "expected a file name, got an empty one");
        return {std::nullopt, 2};
    }
    if (!engine::log::parseLevel(logLevel, o.logLevel)) {
        usageError("--log-level", "unknown level \"" + printable(logLevel) +
                                      "\" (use trace, debug, info, warn, error or off)");
        return {std::nullopt, 2};
    }
    // An empty scene in Options means the default start scene, so an explicitly empty name is
    // refused here instead of silently starting that one.
    if (sceneOption->count() && scene.empty()) {
        usageError("--scene", "expected a scene name, got an empty one");
        return {std::nullopt, 2};
    }
    if (screenshotOption->count() && !hasPngExtension(screenshot)) {
        usageError("--screenshot", "screenshots are PNG files: the name must end in .png, got \"" +
                                       printable(screenshot) + "\"");
        return {std::nullopt, 2};
    }
    o.scene = scene;
    o.screenshot = screenshot;
    return {o, 0};
}

}  // namespace app
