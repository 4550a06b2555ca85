/*
 * Names the phases of a beam, with explicit numbers that keep each value fixed if the list is
 * reordered.
 */
#pragma once

namespace Halden::Skirmish {

enum class BeamState { Off = 0, FadingIn = 1, FadingOut = 2, Sustaining = 3, Pulsing = 4 };

}  // namespace Halden::Skirmish
