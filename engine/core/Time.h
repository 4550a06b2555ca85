#pragma once
// Frame timing of the running runtime. Scaled time stops at time scale 0; unscaled (real) time
// does not. Inside physics steps `deltaTime()` is the fixed step, as game code expects.

#include <cstdint>

namespace engine {

struct TimeState {
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  ///< longest scaled frame, so a stall cannot explode physics
    float deltaTime = 0.0f;                ///< scaled time of this frame
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;  ///< scaled seconds since start (of the current frame)
    double fixedTime = 0.0;
    /// How far this frame is from the last fixed step towards the next, in [0, 1]: what is left in
    /// the fixed-step accumulator over the fixed delta time. Poses shown between steps use it.
    float fixedStepFraction = 0.0f;
    double realtimeSinceStartup = 0.0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;

    /// The clock of the code running now: fixed time inside a fixed step, else frame time.
    double now() const { return inFixedStep ? fixedTime : time; }
};

/// Static front over the current runtime's time, in the spelling game code uses.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    /// See TimeState::fixedStepFraction.
    static float fixedStepFraction();
    static double time();
    static double realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    static std::uint64_t frameCount();
};

}  // namespace engine
