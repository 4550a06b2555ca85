#pragma once

namespace traffic::pedestrians {

/// Registers PedestrianController and PedestrianManager for content. Safe to call more than once.
void registerPedestrianTypes();

}  // namespace traffic::pedestrians
