#pragma once

namespace Halden::Skirmish {

class Vehicle;
namespace Radar {
class TargetSelector;
}

/// The target selector of a vehicle's weapons: the one whose selection the weapons aim at.
Radar::TargetSelector* weaponsTargetSelector(const Vehicle& vehicle);

}  // namespace Halden::Skirmish
