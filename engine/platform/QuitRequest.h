#pragma once
// A request from game code to end the run (the main menu's exit action). The app's frame loop
// checks it after every frame.

namespace engine::platform {

void requestQuit();
bool quitRequested();
/// Forgets a request (a new run in the same process, tests).
void clearQuitRequest();

}  // namespace engine::platform
