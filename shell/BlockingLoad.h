#pragma once
// A blocking scene load started from a button. Inside a frame the runtime replaces the scene at
// the frame's loading point; a press from outside any frame (a QA script, a test) waits for the
// next frame, so the scene is never replaced under the button whose listeners are still running.

#include <string>

#include "engine/core/Runtime.h"

inline engine::Sequence blockingLoad(engine::Runtime* runtime, std::string scene) {
    if (!runtime->inFrame()) co_await engine::nextFrame();
    runtime->loadScene(scene);
}
