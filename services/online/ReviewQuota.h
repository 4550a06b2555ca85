#pragma once
// How often the desktop rating dialog may appear: at most kMaxShows times in all, and never
// twice within kMinDaysBetween calendar days. The count and the day of the last showing are kept
// in their own small file in the data directory (not the player's store), written whole under a
// temporary name and renamed into place. The day comes from the system calendar; this pacing of
// a prompt is no part of the game's rules, so it is the one place that reads it. A missing or
// damaged file counts as never shown.

#include <filesystem>
#include <functional>

class ReviewQuota {
public:
    static constexpr int kMaxShows = 3;
    static constexpr long kMinDaysBetween = 7;
    static constexpr const char* kFileName = "review_prompt.json";

    /// Days since 1970-01-01 by the system calendar.
    using Today = std::function<long()>;

    /// The quota kept in `file` (empty: in memory only, for this run).
    explicit ReviewQuota(std::filesystem::path file, Today today = systemToday());

    /// Whether the dialog may be shown now.
    bool allows() const;
    /// Counts a showing today and saves it; false when the file could not be written.
    bool recordShown();

    int shown() const { return shown_; }

    static Today systemToday();

private:
    void load();

    std::filesystem::path file_;
    Today today_;
    int shown_ = 0;
    long lastDay_ = 0;
};
