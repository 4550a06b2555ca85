/*
 * Keeps the latest 240 frames in two parallel rings that share one write position, so a slot holds
 * the same frame in both. Queries step back from the newest frame through indexBack, and give zero
 * while the history is empty.
 */
#include "engine/inspector/FrameHistory.h"

#include <algorithm>

namespace engine::inspector {

const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::Input:
            return "input";
        case Phase::Physics:
            return "physics";
        case Phase::Update:
            return "update";
        case Phase::Render:
            return "render";
        case Phase::Audio:
            return "audio";
        case Phase::OtherPresent:
            return "other services";
    }
    return "?";
}

void FrameHistory::add(double frameSeconds, const std::array<double, kPhaseCount>& phaseSeconds) {
    frames_[next_] = frameSeconds;
    phases_[next_] = phaseSeconds;
    // Position 239 wraps to 0, so a full ring overwrites its oldest frame while the count stays at
    // 240.
    next_ = (next_ + 1) % kCapacity;
    count_ = std::min(count_ + 1, kCapacity);
}

const float* FrameHistory::frameMillisOrdered() {
    // Step 0 is the newest frame and goes last. Only the first size() entries are meaningful, and
    // the next call rewrites the buffer.
    for (std::size_t k = 0; k < count_; ++k)
        ordered_[count_ - 1 - k] = static_cast<float>(frames_[indexBack(k)] * 1000.0);
    return ordered_.data();
}

double FrameHistory::framesPerSecond(std::size_t frames) const {
    const std::size_t n = std::min(frames, count_);
    double total = 0.0;
    for (std::size_t k = 0; k < n; ++k)
        total += frames_[indexBack(k)];
    // Divides frames by total time instead of averaging rates: frames of 10 ms and 30 ms give 2 /
    // 0.04 = 50.
    return total > 0.0 ? static_cast<double>(n) / total : 0.0;
}

double FrameHistory::meanPhaseMillis(Phase phase, std::size_t frames) const {
    const std::size_t n = std::min(frames, count_);
    if (n == 0) return 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k < n; ++k)
        total += phases_[indexBack(k)][static_cast<std::size_t>(phase)];
    return total / static_cast<double>(n) * 1000.0;
}

double FrameHistory::worstFrameMillis() const {
    double worst = 0.0;
    for (std::size_t k = 0; k < count_; ++k)
        worst = std::max(worst, frames_[indexBack(k)]);
    return worst * 1000.0;
}

}  // namespace engine::inspector
