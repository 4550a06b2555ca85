#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

using TimerEventHandler = engine::Event<>;
using OnTimerDisplayUpdatedEventHandler = engine::Event<const std::string&>;

/// A countdown for content (cooldown displays): fixed or random duration, optional delayed
/// start, and the remaining time as "mm:ss" text every frame while it runs.
class Timer : public engine::Component {
public:
    bool startTimerWhenEnabled = false;
    float duration = 5.0f;
    float nextDuration = 5.0f;
    float startTime = 0.0f;
    bool running = false;
    float nextDelay = 0.0f;
    bool delayRunning = false;
    float delayStartTime = 0.0f;
    bool randomizedDuration = false;
    float minRandomDuration = 1.0f;
    float maxRandomDuration = 5.0f;
    TimerEventHandler onTimerFinished;
    TimerEventHandler onTimerStarted;
    OnTimerDisplayUpdatedEventHandler onTimerDisplayUpdated;

    void onEnable() override;
    void StartTimer();
    void StartTimer(float newDuration);
    void StartTimerDelayed(float delay);
    void update() override;

    /// "mm:ss" of `remaining` seconds, each part truncated toward zero (65.5 gives "01:05").
    static std::string displayText(float remaining);

    static void describe(engine::Schema<Timer>& s);

private:
    std::string text_;  ///< reused display text
};

}  // namespace Halden::Skirmish
