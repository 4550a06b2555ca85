/*
 * Works out light colours from the clock alone: a time is folded into a repeating cycle of equally
 * long phases, and the phase and the time spent in it decide what a lane or a walker sees, so
 * nothing is stored between calls.
 */
#include "traffic/SignalCycle.h"

#include <algorithm>
#include <cmath>

namespace traffic {

SignalCycle::SignalCycle(std::vector<std::vector<int>> phases, SignalTimings timings, float offset)
    : phases_(std::move(phases)), timings_(timings), offset_(offset) {}

float SignalCycle::cycleLength() const {
    return static_cast<float>(phases_.size()) * (timings_.green + timings_.amber + timings_.clearance);
}

// Needs at least one phase, which both callers check, since the cycle length is a divisor. With
// two phases of 10 green, 3 amber and 2 clearance and no offset, time 20 falls 5 into phase 1.
SignalCycle::Moment SignalCycle::momentAt(double time) const {
    const double length = cycleLength();
    double into = std::fmod(time + offset_, length);
    // fmod keeps the sign of its input, so a negative time is moved up into the cycle.
    if (into < 0.0) into += length;
    const double phaseLength = timings_.green + timings_.amber + timings_.clearance;
    const int phase = std::min(static_cast<int>(into / phaseLength), static_cast<int>(phases_.size()) - 1);
    return {phase, static_cast<float>(into - phase * phaseLength)};
}

int SignalCycle::phaseOf(int lane) const {
    for (std::size_t p = 0; p < phases_.size(); ++p)
        if (std::find(phases_[p].begin(), phases_[p].end(), lane) != phases_[p].end())
            return static_cast<int>(p);
    return -1;
}

Signal SignalCycle::signalFor(int lane, double time) const {
    if (phases_.empty()) return Signal::Green;
    const int phase = phaseOf(lane);
    // A lane in no phase stays green, which makes walkSignalFor hold walkers who would cross it.
    if (phase < 0) return Signal::Green;
    const Moment now = momentAt(time);
    if (now.phase != phase) return Signal::Red;
    if (now.intoPhase < timings_.green) return Signal::Green;
    if (now.intoPhase < timings_.green + timings_.amber) return Signal::Amber;
    return Signal::Red;
}

WalkSignal SignalCycle::walkSignalFor(const std::vector<int>& lanes, double time) const {
    if (phases_.empty()) return WalkSignal::Walk;
    const Moment now = momentAt(time);
    // Lanes with a phase are all red during clearance, so without this test walkers would be let
    // go just before the next green.
    if (now.intoPhase >= timings_.green + timings_.amber) return WalkSignal::DontWalk;
    for (int lane : lanes)
        if (signalFor(lane, time) != Signal::Red) return WalkSignal::DontWalk;
    return WalkSignal::Walk;
}

}  // namespace traffic
