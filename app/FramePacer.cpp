/*
 * Spaces frames evenly by moving a deadline forward one period at a time and sleeping for what is
 * left.
 */
#include "app/FramePacer.h"

#include <thread>

namespace app {

FramePacer::FramePacer(double fps, Now now, Sleep sleep)
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))),
      now_(now ? std::move(now) : Now([] { return Clock::now(); })),
      sleep_(sleep ? std::move(sleep) : Sleep([](Clock::duration d) { std::this_thread::sleep_for(d); })) {}

void FramePacer::waitForNextFrame() {
    const Clock::time_point now = now_();
    if (!started_) {
        started_ = true;
        deadline_ = now;
    }
    const Clock::time_point next = deadline_ + period_;
    // With a 20 ms period and a deadline at 100, a frame done at 112 sleeps 8 ms. One done at 130
    // does not sleep but keeps 120 as its deadline, and one at 145 restarts from 145.
    if (now > next + period_) {
        deadline_ = now;  // far behind: start over from this frame, no burst of catch-up frames
        return;
    }
    deadline_ = next;
    if (now < next) sleep_(next - now);
}

double frameCapFor(double requested, int displayRefreshHz) {
    if (requested > 0.0) return requested;
    return displayRefreshHz > 0 ? displayRefreshHz : 60.0;
}

}  // namespace app
