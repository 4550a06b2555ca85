#pragma once
// Drives the city's traffic for a while and measures it, for the traffic tests and soak.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>

#include "traffic/RoadGraphFile.h"
#include "traffic/TrafficFlow.h"

namespace traffic::testing {

inline constexpr float kCityStep = 0.02f;

struct CityDrive {
    int active = 0;             ///< cars on the roads at the end
    float closest = 1e9f;       ///< metres between the two nearest car centres, over the whole run
    float averageSpeed = 0.0f;  ///< m/s, over every car and step
    std::uint64_t hash = 0;     ///< the flow's state at the end
};

/// 40 cars (cars, vans, a few buses) on the city's grid with nothing else on the roads.
inline CityDrive driveCity(std::uint64_t seed, double seconds) {
    RoadGraphRead read = loadRoadGraph(std::string(std::getenv("IRONSTRIDE_CONTENT")) + "/roads/city.json");
    CityDrive out;
    if (!read.graph) return out;
    TrafficFlow flow(std::move(*read.graph), 48, seed);
    flow.setKinds({{4.4f, 3.0f}, {5.2f, 1.0f}, {11.0f, 0.3f}});
    flow.setDensity(40);
    const TrafficSurroundings open;
    double travelled = 0.0, carSteps = 0.0, t = 0.0;
    const int steps = static_cast<int>(seconds / kCityStep);
    for (int s = 0; s < steps; ++s, t += kCityStep) {
        flow.step(kCityStep, t, open);
        const auto& cars = flow.cars();
        for (std::size_t a = 0; a < cars.size(); ++a) {
            if (!cars[a].active) continue;
            travelled += cars[a].speed;
            carSteps += 1.0;
            for (std::size_t b = a + 1; b < cars.size(); ++b)
                if (cars[b].active)
                    out.closest = std::min(out.closest, glm::length(cars[a].position - cars[b].position));
        }
    }
    out.active = flow.activeCount();
    out.averageSpeed = carSteps > 0.0 ? static_cast<float>(travelled / carSteps) : 0.0f;
    out.hash = flow.stateHash();
    return out;
}

}  // namespace traffic::testing
