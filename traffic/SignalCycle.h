#pragma once
// The light cycle of one junction: its phases in turn, each green, then amber, then a short
// all-red clearance before the next phase's green. Pure time arithmetic, so every car, walker
// and lamp reading it at the same game time sees the same state, and a run replays exactly.

#include <vector>

namespace traffic {

enum class Signal { Green, Amber, Red };
enum class WalkSignal { Walk, DontWalk };

struct SignalTimings {
    float green = 14.0f;
    float amber = 3.0f;
    float clearance = 1.5f;  ///< all red between one phase's amber and the next one's green
};

class SignalCycle {
public:
    /// `phases[p]` lists the incoming lanes (graph lane indices) that have green in phase p;
    /// `offset` shifts the cycle so neighbouring junctions do not change at once.
    SignalCycle(std::vector<std::vector<int>> phases, SignalTimings timings, float offset = 0.0f);

    /// The light shown to `lane` at game time `time`; a lane in no phase always sees green
    /// (a junction without lights).
    Signal signalFor(int lane, double time) const;
    /// The walk signal of a crossing over `lanes`: walk while every one of them is red and the
    /// cycle is not in a clearance.
    WalkSignal walkSignalFor(const std::vector<int>& lanes, double time) const;

    float cycleLength() const;
    bool hasLights() const { return !phases_.empty(); }

private:
    struct Moment {
        int phase;
        float intoPhase;
    };
    Moment momentAt(double time) const;
    int phaseOf(int lane) const;

    std::vector<std::vector<int>> phases_;
    SignalTimings timings_;
    float offset_;
};

}  // namespace traffic
