#pragma once
// What the mission scripts ask of a walking person. The pedestrians themselves (walking the
// pavements, crossing, running away) belong to the traffic subsystem; its controller derives from
// this class so the panic sphere and the panic timer can find it on the pedestrian's node and
// switch it off (panic) and on again (calm). A pedestrian node carries, side by side:
//   - a PedestrianController (enabled while the person walks normally),
//   - an engine::anim::Animator with the float parameter "Speed" (50 makes the person run),
//   - a hana_On, normally disabled,
// and is tagged "Pedestrians".

#include "engine/core/Component.h"

class PedestrianController : public engine::Component {};
