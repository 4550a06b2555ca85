#pragma once
// A walking person's controller. While it is enabled the person walks the pavements (see
// PedestrianManager, which moves every person of a level in one pass); switched off, the person
// panics and runs away from the danger along the navigation mesh until it is switched on again.
//
// What the mission scripts find on a pedestrian node, side by side:
//   - a PedestrianController (enabled while the person walks normally),
//   - an engine::anim::Animator with the float parameter "Speed" (the walking speed in m/s; 50 makes
//     the person run),
//   - a hana_On, normally disabled,
// and the tag "Pedestrians".
//
// The controller holds no behaviour of its own, so it can be placed and tested without a manager; its
// enabled flag is the switch between calm and panic.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class Schema;
}

class PedestrianController : public engine::Component {
public:
    static void describe(engine::Schema<PedestrianController>&) {}
};
