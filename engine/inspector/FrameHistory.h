#pragma once
// The last few seconds of frames for the inspector: each frame's length and the time its phases
// took, kept in fixed rings (nothing allocates after construction).

#include <array>
#include <cstddef>

namespace engine::inspector {

/// The phases the inspector shows, in display order.
enum class Phase { Input, Physics, Update, Render, Audio, OtherPresent };
inline constexpr std::size_t kPhaseCount = 6;
const char* phaseName(Phase phase);

class FrameHistory {
public:
    static constexpr std::size_t kCapacity = 240;

    /// Adds one frame: its whole length and each phase's time, in seconds.
    void add(double frameSeconds, const std::array<double, kPhaseCount>& phaseSeconds);

    std::size_t size() const { return count_; }
    /// Frame lengths in milliseconds, oldest first, in a buffer the plot reads directly.
    const float* frameMillisOrdered();
    /// Frames per second over the last `frames` frames (or all there are); 0 with none.
    double framesPerSecond(std::size_t frames = 60) const;
    /// A phase's mean time in milliseconds over the last `frames` frames.
    double meanPhaseMillis(Phase phase, std::size_t frames = 60) const;
    /// The longest frame in milliseconds over the whole history.
    double worstFrameMillis() const;

private:
    std::size_t indexBack(std::size_t k) const { return (next_ + kCapacity - 1 - k) % kCapacity; }

    std::array<double, kCapacity> frames_{};
    std::array<std::array<double, kPhaseCount>, kCapacity> phases_{};
    std::array<float, kCapacity> ordered_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

}  // namespace engine::inspector
