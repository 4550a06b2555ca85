#pragma once

#include <cstdint>
#include <vector>

namespace Halden::Skirmish::Radar {

/// A tracker's remembered line-of-sight answers, one entry per trackable ID, and the rule that
/// says when an answer must be checked again (see Tracker for the rule in words).
class SightCache {
public:
    /// Seconds between two checks of the same pair.
    static constexpr double kRefreshInterval = 0.25;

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
    /// Stores a check's answer and schedules the next one: one interval after the previous due
    /// time; for a newly seen pair (or one whose schedule fell behind) a fraction of an interval
    /// from now, fixed per pair, so that the pairs' checks spread evenly over the frames.
    void record(std::size_t id, bool visible, std::uint64_t frame, double now, bool newly);

    /// The fraction (0, 1] of an interval before the first re-check of pair `id`.
    double phase(std::size_t id) const;

private:
    std::vector<Entry> entries_;
    std::uint32_t seed_;
};

}  // namespace Halden::Skirmish::Radar
