#pragma once

/// Registers the mission world's components: the wanted level, the spawners, the vehicle guns,
/// the pedestrians' panic timer and the small motions levels are dressed with.
void registerMissionWorldTypes();
