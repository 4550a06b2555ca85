/*
 * Runs a countdown on game time: StartTimer picks the duration and stamps the start, and update
 * compares the elapsed time with it, sending either the remaining time as text or the finish
 * event. StartTimerDelayed only arms a second clock, which update checks first and which then
 * calls StartTimer.
 */
#include "combat/triggerables/Timer.h"

#include <fmt/format.h>

#include "engine/content/Schema.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Halden::Skirmish {

namespace {
float now() {
    return static_cast<float>(engine::Time::time());
}

void appendTwoDigits(std::string& out, int value) {
    if (value <= 9) out += '0';
    fmt::format_to(std::back_inserter(out), "{}", value);
}

void writeDisplayText(std::string& out, float remaining) {
    out.clear();
    // Minutes are not split into hours: 3700 gives 61 and 40, shown as "61:40".
    const int m = static_cast<int>(remaining / 60.0f);
    const int s = static_cast<int>(remaining - 60.0f * static_cast<float>(m));
    appendTwoDigits(out, m);
    out += ':';
    appendTwoDigits(out, s);
}
}  // namespace

std::string Timer::displayText(float remaining) {
    std::string out;
    writeDisplayText(out, remaining);
    return out;
}

void Timer::onEnable() {
    if (startTimerWhenEnabled) StartTimer();
}

void Timer::StartTimer() {
    StartTimer(randomizedDuration ? engine::Random::range(minRandomDuration, maxRandomDuration) : duration);
}

// Called while running, this restarts the countdown at full length and raises onTimerStarted
// again.
void Timer::StartTimer(float newDuration) {
    nextDuration = newDuration;
    startTime = now();
    running = true;
    onTimerStarted.invoke();
}

void Timer::StartTimerDelayed(float delay) {
    nextDelay = delay;
    delayRunning = true;
    delayStartTime = now();
}

void Timer::update() {
    const float t = now();
    // Checked before the countdown, so a timer started here goes through the checks below in the
    // same update.
    if (delayRunning && t - delayStartTime >= nextDelay) {
        delayRunning = false;
        StartTimer();
    }
    if (!running) return;
    if (t - startTime >= nextDuration) {
        // Cleared before the event, so a listener can call StartTimer and the new run survives.
        running = false;
        onTimerFinished.invoke();
        return;
    }
    writeDisplayText(text_, nextDuration - (t - startTime));
    onTimerDisplayUpdated.invoke(text_);
}

void Timer::describe(engine::Schema<Timer>& s) {
    // StartTimer is overloaded; the pointer's type picks the version without arguments.
    void (Timer::*start)() = &Timer::StartTimer;
    s.field("startTimerWhenEnabled", &Timer::startTimerWhenEnabled)
        .field("duration", &Timer::duration)
        .field("randomizedDuration", &Timer::randomizedDuration)
        .field("minRandomDuration", &Timer::minRandomDuration)
        .field("maxRandomDuration", &Timer::maxRandomDuration)
        .event("onTimerFinished", &Timer::onTimerFinished)
        .event("onTimerStarted", &Timer::onTimerStarted)
        .event("onTimerDisplayUpdated", &Timer::onTimerDisplayUpdated)
        .operation("StartTimer", start)
        .operation("StartTimerDelayed", &Timer::StartTimerDelayed);
}

}  // namespace Halden::Skirmish
