/*
 * Filters messages by level and sends them to a stderr logger and, while one is alive, to the
 * innermost capture. The console threshold and the capture are separate globals: a capture gets
 * messages that the console drops. Captures form a stack through their outer pointers, so they
 * must end in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {
namespace {

Level g_level = Level::Info;
Capture* g_capture = nullptr;

spdlog::logger& console() {
    // Built once, because spdlog registers the logger by name and throws on a second one with the
    // same name.
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_st("ironstride");
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // Lets everything through here, so the threshold in write is the only filter.
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum toSpd(Level level) {
    switch (level) {
        case Level::Trace:
            return spdlog::level::trace;
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
        case Level::Off:
            return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

// The match is case-sensitive, and `out` is left untouched on failure.
bool parseLevel(std::string_view text, Level& out) {
    static constexpr std::pair<std::string_view, Level> kNames[] = {
        {"trace", Level::Trace}, {"debug", Level::Debug}, {"info", Level::Info},
        {"warn", Level::Warn},   {"error", Level::Error}, {"off", Level::Off}};
    for (const auto& [name, value] : kNames) {
        if (name == text) {
            out = value;
            return true;
        }
    }
    return false;
}

void setLevel(Level level) {
    g_level = level;
}
Level level() {
    // The trace, debug and info helpers ask this before formatting, so a capture must lower it to
    // Trace to receive their messages.
    return g_capture ? Level::Trace : g_level;
}

void write(Level lvl, std::string_view message) {
    if (g_capture) g_capture->records_.push_back({lvl, std::string(message)});
    // With the level at Warn, a captured Debug message is recorded above but not printed here.
    if (lvl >= g_level && g_level != Level::Off) console().log(toSpd(lvl), "{}", message);
}

Capture::Capture() : outer_(g_capture) {
    g_capture = this;
}
Capture::~Capture() {
    g_capture = outer_;
}

int Capture::count(Level lvl, std::string_view text) const {
    int n = 0;
    for (const auto& r : records_)
        n += (r.level == lvl && r.message == text);
    return n;
}

int Capture::countContaining(Level lvl, std::string_view fragment) const {
    int n = 0;
    for (const auto& r : records_)
        n += (r.level == lvl && r.message.find(fragment) != std::string::npos);
    return n;
}

int Capture::countAtLeast(Level lvl) const {
    int n = 0;
    // Off sorts above Error, so it has to be excluded by name.
    for (const auto& r : records_)
        n += (r.level >= lvl && r.level != Level::Off);
    return n;
}

}  // namespace engine::log
