#pragma once
// The two music loops.

#include "tools/sfxgen/Signal.h"

namespace tools::sfxgen {

/// Calm menu theme: D major, 84 BPM, 4 bars (about 11.4 s): pad, plucked arpeggio with echo,
/// soft bells and bass.
Signal menuLoop();

/// Driving gameplay theme: A minor, 126 BPM, 8 bars (about 15.2 s): four-on-the-floor drums,
/// filtered pulse bass, power-chord stabs, and a square arpeggio in the second half.
Signal gameplayLoop();

}  // namespace tools::sfxgen
