#pragma once
// The pedestrians belong to the traffic subsystem below the mission scripts; the panic sphere and the
// panic timer switch their controller off and on through this header.

#include "traffic/pedestrians/PedestrianController.h"
