#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
template <class T>
class Schema;
}  // namespace engine

namespace Halden::Skirmish {

enum class RepeaterMode { Single = 0, Burst = 1, Automatic = 2 };

/// A weapon's rate of fire: single shots, bursts or automatic fire. Shots are scheduled on game
/// time against their due times, not the frame they happen to land in, so the rate is exact at
/// any frame rate (several shots fall in one long frame) and stops while the game is paused.
class Repeater : public engine::Component {
public:
    RepeaterMode mode = RepeaterMode::Automatic;
    float interval = 0.15f;
    bool triggering = false;
    bool firingSequenceRunning = false;
    int burstSize = 1;
    bool repeatBurst = false;
    float burstInterval = 0.5f;
    engine::Event<> OnAction;

    void StartTriggering();
    void StopTriggering();
    /// Single: one shot. Burst: a burst, even over a running one. Automatic: one shot when no
    /// sequence runs (holding the gun for one interval), nothing over a running one.
    void TriggerOnce();
    /// One shot.
    void Action();
    void update() override;
    /// Switching off drops the running sequences.
    void onDisable() override;

    static void describe(engine::Schema<Repeater>& s);

private:
    /// A running burst or automatic sequence.
    struct Sequence {
        int shotsLeft = 0;    ///< burst shots still to fire; < 0 for automatic fire
        double nextTime = 0;  ///< when the next step is due
        bool waitingForRepeat = false;
        bool single = false;  ///< one trigger-once shot of automatic fire: never repeats
    };
    /// One pull in the current mode: a shot, a burst or an automatic sequence.
    void fire();
    void start(const Sequence& s);
    void startBurst(double at);
    void startAutomatic(double at);
    /// One shot that fell due at `dueTime`, fired `now` (a long frame may owe several).
    void actionDue(double dueTime, double now);
    /// Runs every step of `s` that is due by `now`; false when the sequence has ended.
    bool advance(Sequence& s, double now);

    std::vector<Sequence> sequences_;
};

}  // namespace Halden::Skirmish
