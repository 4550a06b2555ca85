#pragma once
// A small road graph for the traffic tests.

#include <nlohmann/json.hpp>

namespace traffic::testing {

// A T junction: a west-east street with a branch to the north, every lane one way, lights in two
// phases and a crossing over the eastern arm.
inline nlohmann::json teeJunction() {
    return nlohmann::json::parse(R"({
      "generatedBy": "test",
      "points": [
        {"id": "W", "kind": "edge", "position": [-50, 0, 0]},
        {"id": "E", "kind": "edge", "position": [50, 0, 0]},
        {"id": "N", "kind": "edge", "position": [0, 0, -50]},
        {"id": "J", "position": [0, 0, 0]}
      ],
      "lanes": [
        {"id": "WJ", "from": "W", "to": "J", "start": [-50, 0, 2], "end": [-8, 0, 2], "speed": 12},
        {"id": "JE", "from": "J", "to": "E", "start": [8, 0, 2], "end": [50, 0, 2]},
        {"id": "EJ", "from": "E", "to": "J", "start": [50, 0, -2], "end": [8, 0, -2]},
        {"id": "JW", "from": "J", "to": "W", "start": [-8, 0, -2], "end": [-50, 0, -2]},
        {"id": "NJ", "from": "N", "to": "J", "start": [-2, 0, -50], "end": [-2, 0, -8]},
        {"id": "JN", "from": "J", "to": "N", "start": [2, 0, -8], "end": [2, 0, -50]}
      ],
      "junctions": [
        {"point": "J",
         "connections": [
           {"from": "WJ", "to": "JE"}, {"from": "WJ", "to": "JN", "turn": "left"},
           {"from": "EJ", "to": "JW"}, {"from": "EJ", "to": "JN", "turn": "right"},
           {"from": "NJ", "to": "JE", "turn": "left"}, {"from": "NJ", "to": "JW", "turn": "right"}],
         "phases": [["WJ", "EJ"], ["NJ"]]}
      ],
      "crossings": [{"id": "C1", "a": [12, 0, -5], "b": [12, 0, 5], "lanes": ["JE", "EJ"], "junction": "J"}],
      "parking": [{"position": [30, 0, 5], "yaw": 90, "lane": "JE"}]
    })");
}

}  // namespace traffic::testing
