#pragma once
// The local analytics sink: one JSON line per event, {"event": "<name>"}, appended to
// analytics.jsonl in the data directory. When a line would take the file past the size cap, the
// file becomes analytics.1.jsonl (replacing the older one) and a new file is started, so at
// most two files of at most the cap each are kept.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "services/online/Analytics.h"

class AnalyticsFileSink final : public AnalyticsSink {
public:
    static constexpr std::uintmax_t kDefaultCapBytes = 256 * 1024;
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kRotatedName = "analytics.1.jsonl";

    explicit AnalyticsFileSink(std::filesystem::path directory, std::uintmax_t capBytes = kDefaultCapBytes);

    void write(std::string_view eventName) override;

    /// The line written for `eventName` (with its line break): the name JSON-escaped, invalid
    /// UTF-8 replaced.
    static std::string lineFor(std::string_view eventName);

private:
    void rotate();

    std::filesystem::path file_;
    std::filesystem::path rotated_;
    std::uintmax_t cap_;
    bool warned_ = false;
};
