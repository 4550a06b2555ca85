/*
 * Turns look movement into rotation inputs between -1 and 1. PrepareSmoothingValues sizes the
 * history and has to run again after numSmoothingValues changes. Each update divides the movement
 * by the frame time, reduces the recent samples to one target, moves inputValues towards it and
 * scales the result.
 */
#include "mechs/control/LookSmoothing.h"

#include <algorithm>

namespace Halden::Skirmish {

namespace {
constexpr float kShortestSampledFrame = 0.0001f;
constexpr int kShortestMedianHistory = 3;
}  // namespace

bool LookSmoothing::PrepareSmoothingValues() {
    // A negative count gives an empty history, and updates then use the newest sample alone.
    smoothingValues.assign(static_cast<std::size_t>(std::max(numSmoothingValues, 0)), glm::vec2(0.0f));
    // A count of 0 is accepted with the median, since an empty history is never reduced.
    const bool usable =
        !medianInput || numSmoothingValues == 0 || numSmoothingValues >= kShortestMedianHistory;
    if (!usable) medianInput = false;
    sortedX_.reserve(smoothingValues.size());
    sortedY_.reserve(smoothingValues.size());
    return usable;
}

glm::vec2 LookSmoothing::reducedHistory() {
    const std::size_t count = smoothingValues.size();
    if (medianInput) {
        std::vector<float>& xs = sortedX_;
        std::vector<float>& ys = sortedY_;
        xs.resize(count);
        ys.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            xs[i] = smoothingValues[i].x;
            ys[i] = smoothingValues[i].y;
        }
        // Each axis is sorted on its own, so the result may pair x and y from different samples.
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        // The element just past the middle; kept inside the list for short histories.
        const std::size_t at = std::min(count / 2 + 1, count - 1);
        return {xs[at], ys[at]};
    }
    glm::vec2 sum(0.0f);
    for (const glm::vec2& v : smoothingValues)
        sum += v;
    // The caller checks that the history is not empty, so count is at least 1.
    return sum / static_cast<float>(count);
}

glm::vec3 LookSmoothing::UpdateSmoothingValues(glm::vec2 lookAmounts, float frameTime, glm::vec3 previous) {
    // Avoids dividing by a zero or tiny frame time; the history and inputValues stay as they were.
    if (frameTime < kShortestSampledFrame) return previous;
    const glm::vec2 sample = lookAmounts / frameTime;
    glm::vec2 target = sample;
    if (!useLerp && !smoothingValues.empty()) {
        // Moves the oldest sample to the front, where it is overwritten: [a, b, c] becomes [c, a,
        // b], then [new, a, b].
        std::rotate(smoothingValues.rbegin(), smoothingValues.rbegin() + 1, smoothingValues.rend());
        smoothingValues.front() = sample;
        target = reducedHistory();
    }
    // A lerpSpeed of 1 jumps to the target, and 0 leaves inputValues unchanged.
    inputValues = glm::mix(inputValues, target, lerpSpeed);
    // A maximum of 0 counts as 1 to avoid dividing by zero. With 200, a value of 50 gives 0.25 and
    // 300 is cut to 1.
    const float scale = maxRotationSpeed != 0.0f ? maxRotationSpeed : 1.0f;
    return {std::clamp(inputValues.x / scale, -1.0f, 1.0f), std::clamp(inputValues.y / scale, -1.0f, 1.0f),
            0.0f};
}

}  // namespace Halden::Skirmish
