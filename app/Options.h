#pragma once
// The command line of the game executable.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> frames;        ///< stop after this many frames
    std::optional<double> seconds;     ///< stop after this much real (frame) time
    std::filesystem::path dataDir;     ///< empty: the user's data directory
    std::string scene;                 ///< start scene; empty: ZN_Splash (never empty when given)
    std::filesystem::path script;      ///< QA script to run
    std::filesystem::path screenshot;  ///< PNG of the last frame, written at exit (a .png name)
    engine::log::Level logLevel = engine::log::Level::Info;
    float frameTime = 1.0f / 60.0f;  ///< headless fixed frame time
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool autopilot = false;  ///< the AI drives the player's robot
    double maxFps = 0.0;     ///< windowed frame cap when vsync is unavailable; 0: the display's rate
    /// The game seed; unset: a fixed one headless, a drawn one in a window (both logged).
    std::optional<std::uint64_t> seed;
    std::filesystem::path record;       ///< writes the run's seed and input here
    std::filesystem::path replay;       ///< plays a recorded run back in place of the devices
    std::optional<int> physicsThreads;  ///< threads of batched physics queries; unset: the settings'
};

/// Parses argv. Returns the options, or an exit code (0 after --help/--version, 2 for bad usage)
/// after printing what was wrong.
struct ParseResult {
    std::optional<Options> options;
    int exitCode = 0;
};
ParseResult parseOptions(int argc, char** argv);

}  // namespace app
