#pragma once
// Reading a level's road file (JSON, written by the city generator; format in
// docs/content-format.md). The file is checked as it is read: a lane that leads nowhere, a
// junction without exits, a crossing off the road, an unknown id or a malformed field is an
// error naming the file and the element. A file with any error gives no graph, so the level
// plays without traffic rather than with a half road network.

#include <optional>
#include <string>
#include <vector>

#include "traffic/RoadGraph.h"

namespace traffic {

struct RoadGraphRead {
    std::optional<RoadGraph> graph;   ///< set only when the file had no error
    std::vector<std::string> errors;  ///< each names the file and the element
};

/// Reads and checks road-file text; `file` names it in errors.
RoadGraphRead readRoadGraph(const std::string& text, const std::string& file);

/// Reads and checks the road file at `path`.
RoadGraphRead loadRoadGraph(const std::string& path);

}  // namespace traffic
