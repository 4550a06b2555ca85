/*
 * Appends each event as a JSON line, reopening the file for every write and rotating beforehand
 * when the line would not fit.
 */
#include "services/online/AnalyticsFileSink.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/core/Log.h"

AnalyticsFileSink::AnalyticsFileSink(std::filesystem::path directory, std::uintmax_t capBytes)
    : file_(directory / kFileName), rotated_(directory / kRotatedName), cap_(capBytes) {}

std::string AnalyticsFileSink::lineFor(std::string_view eventName) {
    const nlohmann::json line{{"event", std::string(eventName)}};
    // Without the replace handler, dump would throw on a name with invalid UTF-8.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void AnalyticsFileSink::write(std::string_view eventName) {
    const std::string line = lineFor(eventName);
    std::error_code ec;
    const std::uintmax_t size =
        std::filesystem::exists(file_, ec) ? std::filesystem::file_size(file_, ec) : 0;
    // With a cap of 100, 80 + 20 bytes still fit, while 90 + 20 rotate first. An empty file is not
    // rotated, whatever the line's length.
    if (!ec && size > 0 && size + line.size() > cap_) rotate();
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << line;
    // Warns once per sink, not for every lost event.
    if (!out && !warned_) {
        warned_ = true;
        engine::log::warn("{}: cannot write analytics events; they are dropped", file_.string());
    }
}

void AnalyticsFileSink::rotate() {
    std::error_code ec;
    std::filesystem::rename(file_, rotated_, ec);
    if (ec) engine::log::warn("{}: cannot rotate the analytics file ({})", file_.string(), ec.message());
}
