/*
 * Turns text typed by a user into checked numbers, and makes such text fit to show in a message.
 * Both parsers hand the word to std::from_chars, accept it only if every byte was used, and
 * otherwise fill `error` with the range and the escaped word. On success `error` is left
 * untouched.
 */
#include "app/Numbers.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>

namespace app {
namespace {

// Longer words are never a sensible number; refusing them early keeps a million-digit argument
// from being converted at all.
constexpr std::size_t kMaxNumberLength = 32;

std::string rangeText(double min, double max) {
    return fmt::format("a number from {} to {}", min, max);
}

}  // namespace

std::optional<double> parseReal(std::string_view word, double min, double max, std::string& error) {
    double value = 0.0;
    bool ok = !word.empty() && word.size() <= kMaxNumberLength;
    if (ok) {
        // from_chars stops at the first byte it cannot use: for "1.5x" `end` points at the x, so
        // the word is refused. It does accept "inf" and "nan", hence the isfinite test.
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        ok = ec == std::errc() && end == word.data() + word.size() && std::isfinite(value) && value >= min &&
             value <= max;
    }
    if (ok) return value;
    error = fmt::format("expected {}, got \"{}\"", rangeText(min, max), printable(word, 40));
    return std::nullopt;
}

std::optional<long long> parseWhole(std::string_view word, long long min, long long max, std::string& error) {
    long long value = 0;
    bool ok = !word.empty() && word.size() <= kMaxNumberLength;
    if (ok) {
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        ok = ec == std::errc() && end == word.data() + word.size() && value >= min && value <= max;
    }
    if (ok) return value;
    error = fmt::format("expected a whole number from {} to {}, got \"{}\"", min, max, printable(word, 40));
    return std::nullopt;
}

bool hasPngExtension(std::string_view fileName) {
    // Five characters at least, so a bare ".png" is refused.
    if (fileName.size() < 5) return false;
    std::string ext(fileName.substr(fileName.size() - 4));
    for (char& ch : ext)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".png";
}

std::string printable(std::string_view text, std::size_t limit) {
    std::string out;
    for (const char ch : text) {
        // Tested before each byte, so an escape can overshoot: at limit 40 with 39 written, one
        // \x0a makes 43 and the dots 46.
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f) {
            out += ch;
        } else {
            out += fmt::format("\\x{:02x}", byte);
        }
    }
    return out;
}

}  // namespace app
