#pragma once
// Strict number parsing for the command line and QA scripts: the whole word must be a number,
// finite, inside the documented range and representable in the target type. Errors say the
// range in plain words.

#include <optional>
#include <string>
#include <string_view>

namespace app {

/// A decimal number (optionally with a fraction and exponent) in [min, max].
std::optional<double> parseReal(std::string_view word, double min, double max, std::string& error);
/// A whole decimal number in [min, max].
std::optional<long long> parseWhole(std::string_view word, long long min, long long max, std::string& error);

/// Whether a file name ends in ".png" (any letter case): the only image format written.
bool hasPngExtension(std::string_view fileName);

/// Bytes outside printable ASCII written as \xNN, cut to `limit` characters with "...".
std::string printable(std::string_view text, std::size_t limit = 80);

}  // namespace app
