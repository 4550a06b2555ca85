#pragma once

namespace traffic {

/// Registers the traffic's component types (the manager, the car bodies, the lights). Safe to
/// call more than once.
void registerTrafficTypes();

}  // namespace traffic
