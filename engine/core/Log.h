#pragma once
// Engine-wide logging with levels, over spdlog. Tests install a capturing sink to assert on
// warnings and errors by their exact text.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Trace, Debug, Info, Warn, Error, Off };

/// Parses "trace", "debug", "info", "warn", "error" or "off"; returns false for anything else.
bool parseLevel(std::string_view text, Level& out);
void setLevel(Level level);
Level level();

void write(Level level, std::string_view message);

template <class... Args>
void trace(fmt::format_string<Args...> f, Args&&... args) {
    if (level() <= Level::Trace) write(Level::Trace, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void debug(fmt::format_string<Args...> f, Args&&... args) {
    if (level() <= Level::Debug) write(Level::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
    if (level() <= Level::Info) write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void warn(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Warn, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

struct Record {
    Level level;
    std::string message;
};

/// Records every message written while it lives (whatever the console level), for tests.
/// Captures nest: the innermost one receives the records.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Record>& records() const { return records_; }
    /// Number of records at `level` whose message equals `text` exactly.
    int count(Level level, std::string_view text) const;
    /// Number of records at `level` whose message contains `fragment`.
    int countContaining(Level level, std::string_view fragment) const;
    /// Number of records at or above `level`.
    int countAtLeast(Level level) const;
    void clear() { records_.clear(); }

private:
    friend void write(Level, std::string_view);
    std::vector<Record> records_;
    Capture* outer_;
};

}  // namespace engine::log
