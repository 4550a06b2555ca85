/*
 * Keeps one process-wide flag that stays set until it is cleared explicitly.
 */
#include "engine/platform/QuitRequest.h"

namespace engine::platform {

namespace {
bool g_quit = false;
}

void requestQuit() {
    g_quit = true;
}
bool quitRequested() {
    return g_quit;
}
void clearQuitRequest() {
    g_quit = false;
}

}  // namespace engine::platform
