/*
 * Keeps the count and the day of the last showing, and decides from them whether another is
 * allowed. The record is read once at construction; afterwards the values in memory lead, and each
 * showing writes them back to the file.
 */
#include "services/online/ReviewQuota.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/content/JsonText.h"
#include "engine/core/Log.h"

ReviewQuota::ReviewQuota(std::filesystem::path file, Today today)
    : file_(std::move(file)), today_(std::move(today)) {
    load();
}

ReviewQuota::Today ReviewQuota::systemToday() {
    return [] {
        const auto now = std::chrono::system_clock::now();
        return static_cast<long>(std::chrono::floor<std::chrono::days>(now).time_since_epoch().count());
    };
}

void ReviewQuota::load() {
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    nlohmann::json root;
    std::string error;
    const bool parsed = in && engine::parseJsonText(content.str(), root, error);
    // A failed parse and a root that is no object both yield end(), so they reach the same warning
    // as a missing key.
    const auto shown = parsed && root.is_object() ? root.find("shown") : root.end();
    const auto lastDay = parsed && root.is_object() ? root.find("lastDay") : root.end();
    if (!parsed || shown == root.end() || lastDay == root.end() || !shown->is_number_integer() ||
        !lastDay->is_number_integer()) {
        engine::log::warn("{}: not a review prompt record{}; counting it as never shown", file_.string(),
                          error.empty() ? "" : " (" + error + ")");
        return;
    }
    // A negative count is raised to 0; taken as it stands, -5 would allow eight showings before
    // the limit of 3.
    shown_ = shown->get<int>() < 0 ? 0 : shown->get<int>();
    lastDay_ = lastDay->get<long>();
}

bool ReviewQuota::allows() const {
    if (shown_ >= kMaxShows) return false;
    // With a last showing on day 20000, day 20006 is refused (6 days) and day 20007 is allowed (7
    // days). A count of 0 ignores lastDay_.
    return shown_ == 0 || today_() - lastDay_ >= kMinDaysBetween;
}

bool ReviewQuota::recordShown() {
    // Memory is updated before the file, so a failed save still limits the rest of this run.
    ++shown_;
    lastDay_ = today_();
    if (file_.empty()) return true;
    const std::filesystem::path temp = file_.string() + ".tmp";
    {
        // The enclosing block ends the stream's life, so the file is closed before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"shown", shown_}, {"lastDay", lastDay_}}.dump() << '\n';
        if (!out) {
            engine::log::warn("{}: cannot write the review prompt record", temp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    if (ec) {
        engine::log::warn("{}: cannot save the review prompt record ({})", file_.string(), ec.message());
        return false;
    }
    return true;
}
