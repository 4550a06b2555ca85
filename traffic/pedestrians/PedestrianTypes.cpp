/*
 * Makes the pedestrian components known to the type registry, so that content can create them by
 * name.
 */
#include "traffic/pedestrians/PedestrianTypes.h"

#include "engine/content/Schema.h"
#include "engine/content/TypeRegistry.h"
#include "traffic/pedestrians/PedestrianController.h"
#include "traffic/pedestrians/PedestrianManager.h"

namespace traffic::pedestrians {

void registerPedestrianTypes() {
    auto& registry = engine::TypeRegistry::instance();
    // PedestrianManager is registered last, so finding it means both are already in.
    if (registry.find("PedestrianManager")) return;
    registry.registerComponent<PedestrianController>("PedestrianController");
    registry.registerComponent<PedestrianManager>("PedestrianManager");
}

}  // namespace traffic::pedestrians
