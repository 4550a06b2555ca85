#pragma once
// Parses JSON text without letting any error of the JSON library escape. A failure names the
// JSON path of the value being read and the offending text, so a bad number such as 1e999
// reads "/nodes/2/position/0: number out of range: 1e999" instead of aborting the game.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace engine {

/// Parses `text` into `out`. On failure returns false and sets `error` to "<path>: <reason>".
bool parseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace engine
