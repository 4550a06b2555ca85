#pragma once
// Keeps a windowed run from drawing faster than a frame rate: after each frame it sleeps until
// the next frame's deadline. Used when vsync is unavailable, and whenever presenting does not
// wait by itself (a minimised window), so a paused or static screen idles instead of spinning.

#include <chrono>
#include <functional>

namespace app {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Sleep = std::function<void(Clock::duration)>;
    using Now = std::function<Clock::time_point()>;

    /// `fps` > 0. The clock and the sleep are injectable for tests; by default the steady clock
    /// and std::this_thread::sleep_for.
    explicit FramePacer(double fps, Now now = {}, Sleep sleep = {});

    /// Sleeps until the next deadline. A frame that overran by more than a whole period starts
    /// a new schedule from now instead of racing to catch up.
    void waitForNextFrame();
    Clock::duration period() const { return period_; }

private:
    Clock::duration period_;
    Now now_;
    Sleep sleep_;
    Clock::time_point deadline_{};
    bool started_ = false;
};

/// The frame rate to cap at: `requested` when set (> 0), else the display's refresh rate,
/// else 60 when the display does not say.
double frameCapFor(double requested, int displayRefreshHz);

}  // namespace app
