#pragma once

#include <cstdint>
#include <vector>

namespace Halden::Skirmish::Radar {

/// A tracker's remembered line-of-sight answers, one entry per trackable ID, and the rule that
/// says when an answer must be checked again (see Tracker for the rule in words).
class SightCache {
public:
    /// Seconds between two checks of the same pair, at least.
    static constexpr double kRefreshInterval = 0.25;
    /// Line-of-sight checks one tracker may spend per second of game time in steady state (one
    /// per frame at 60 Hz). A tracker with more candidates than fit in one kRefreshInterval at
    /// this rate checks each of them less often, so the rays of a fight grow linearly with its
    /// trackers, not with the square.
    static constexpr double kChecksPerSecond = 60.0;

    /// How long an answer of a tracker with `candidates` candidates stands: kRefreshInterval, or
    /// the time the tracker needs to check every candidate once at kChecksPerSecond.
    static double lifetime(std::size_t candidates) {
        const double spread = static_cast<double>(candidates) / kChecksPerSecond;
        return spread > kRefreshInterval ? spread : kRefreshInterval;
    }

    static constexpr std::uint64_t kNever = ~0ull;

    struct Entry {
        double due = 0.0;                     ///< time of the next check
        std::uint64_t seenFrame = kNever;     ///< last refresh frame the pair was a candidate in
        std::uint64_t checkedFrame = kNever;  ///< frame of the last check
        bool visible = false;
    };

    explicit SightCache(std::uint32_t seed = 0) : seed_(seed) {}
    void setSeed(std::uint32_t seed) { seed_ = seed; }

    void grow() { entries_.emplace_back(); }
    std::size_t size() const { return entries_.size(); }
    Entry& operator[](std::size_t id) { return entries_[id]; }
    const Entry& operator[](std::size_t id) const { return entries_[id]; }

    /// Whether the pair was not a candidate at the refresh before `frame` (nor earlier in it).
    static bool newlySeen(const Entry& e, std::uint64_t frame, std::uint64_t previousRefresh) {
        return e.seenFrame == kNever || (e.seenFrame != frame && e.seenFrame != previousRefresh);
    }
    /// Whether entry `e` needs a ray in `frame` at time `now`.
    static bool needsCheck(const Entry& e, std::uint64_t frame, std::uint64_t previousRefresh, double now) {
        if (e.checkedFrame == frame) return false;
        return newlySeen(e, frame, previousRefresh) || now >= e.due;
    }
    /// Stores a check's answer and schedules the next one `lifetime` seconds after the previous due
    /// time; for a newly seen pair (or one whose schedule fell behind) a fraction of `lifetime`
    /// from now, fixed per pair, so that the pairs' checks spread evenly over the frames.
    void record(std::size_t id, bool visible, std::uint64_t frame, double now, bool newly,
                double lifetime = kRefreshInterval);

    /// The fraction (0, 1] of an interval before the first re-check of pair `id`.
    double phase(std::size_t id) const;

private:
    std::vector<Entry> entries_;
    std::uint32_t seed_;
};

}  // namespace Halden::Skirmish::Radar
