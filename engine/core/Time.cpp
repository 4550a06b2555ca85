/*
 * Answers each static Time call from the TimeState of the runtime current at that moment, looked
 * up anew on every call.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// With no runtime current, a shared idle state answers instead; a scale set then lands there and
// does not carry over to a later runtime.
TimeState& state() {
    static TimeState idle;
    Runtime* rt = Runtime::current();
    return rt ? rt->time() : idle;
}

}  // namespace

float Time::deltaTime() {
    const TimeState& t = state();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return state().fixedDeltaTime;
}
float Time::fixedStepFraction() {
    return state().fixedStepFraction;
}
double Time::time() {
    return state().now();
}
double Time::realtimeSinceStartup() {
    return state().realtimeSinceStartup;
}
float Time::timeScale() {
    return state().timeScale;
}
void Time::setTimeScale(float scale) {
    state().timeScale = std::max(scale, 0.0f);
}
std::uint64_t Time::frameCount() {
    return state().frameCount;
}

}  // namespace engine
