/*
 * Enters the traffic's struct and component types in the engine's type registry, under the names
 * that content refers to them by.
 */
#include "traffic/TrafficTypes.h"

#include "engine/content/Schema.h"
#include "engine/content/TypeRegistry.h"
#include "traffic/TrafficCarBody.h"
#include "traffic/TrafficLight.h"
#include "traffic/TrafficManager.h"

namespace traffic {

void registerTrafficTypes() {
    static bool done = false;
    if (done) return;
    // Later calls return above, so each type is registered once.
    done = true;
    auto& registry = engine::TypeRegistry::instance();
    registry.registerStruct<TrafficCarKind>("TrafficCarKind");
    registry.registerComponent<TrafficManager>("TrafficManager");
    registry.registerComponent<TrafficCarBody>("TrafficCarBody");
    registry.registerComponent<TrafficLight>("TrafficLight");
}

}  // namespace traffic
