// Ironstride: command line entry point.

#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::parseOptions(argc, argv);
    // Without options there is no game to build, and exitCode becomes the process's status.
    if (!parsed.options) return parsed.exitCode;
    app::Game game(std::move(*parsed.options));
    return game.run();
}
