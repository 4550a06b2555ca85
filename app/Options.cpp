#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "app/Version.h"

namespace app {

ParseResult parseOptions(int argc, char** argv) {
    CLI::App cli{"Ironstride: a mech action game"};
    Options o;
    std::string logLevel = "info";
    std::string scene;
    long frames = -1;
    double seconds = -1;
    cli.set_version_flag("--version", std::string("ironstride ") + kVersion);
    cli.add_flag("--headless", o.headless,
                 "Run without a window (null renderer and audio, fixed frame time)");
    cli.add_option("--frames", frames, "Quit after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", seconds, "Quit after S seconds of frame time")->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", o.dataDir, "Directory of the player's stored data");
    cli.add_option("--scene", scene, "Start scene (default ZN_Splash)");
    cli.add_option("--script", o.script, "QA script to run")->check(CLI::ExistingFile);
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame at exit");
    cli.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off");
    cli.add_option("--frame-time", o.frameTime, "Headless frame time in seconds")
        ->check(CLI::Range(0.001, 0.25));
    cli.add_option("--width", o.width, "Window width")->check(CLI::Range(160, 7680));
    cli.add_option("--height", o.height, "Window height")->check(CLI::Range(120, 4320));
    cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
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
    if (!engine::log::parseLevel(logLevel, o.logLevel)) {
        std::cerr << "ironstride: --log-level: unknown level \"" << logLevel
                  << "\" (use trace, debug, info, warn, error or off)\n";
        return {std::nullopt, 2};
    }
    if (frames > 0) o.frames = frames;
    if (seconds >= 0) o.seconds = seconds;
    o.scene = scene;
    return {o, 0};
}

}  // namespace app
