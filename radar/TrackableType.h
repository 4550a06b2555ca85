#pragma once

namespace Halden::Skirmish::Radar {

/// What kind of thing a trackable is; trackers and selectors filter on it.
enum class TrackableType : int {
    Ship = 0,
    Waypoint = 1,
    ExplodingCrate = 2,
    StaticOrb = 3,
    DynamicOrb = 4,
    Turret = 5,
    Subsystem = 6,
    Police = 7,      ///< a police car of the wanted level
    Helicopter = 8,  ///< the wanted level's helicopter
};

}  // namespace Halden::Skirmish::Radar
