#pragma once
// Instruments for the sequencer: each renders one note with its release tail.

#include "tools/sfxgen/Sequencer.h"

namespace tools::sfxgen {

/// Two detuned saws through a gentle lowpass, slow attack and long release.
Signal warmPad(double hz, double held, double velocity);
/// Triangle and sine pluck with a quick decay.
Signal softPluck(double hz, double held, double velocity);
/// Sine with an inharmonic overtone, long ring.
Signal bell(double hz, double held, double velocity);
/// Round sine bass with a touch of second harmonic.
Signal sineBass(double hz, double held, double velocity);
/// Saw plus a detuned square through a resonant lowpass that snaps shut: a pulsing synth bass.
Signal pulseBass(double hz, double held, double velocity);
/// Root, fifth and octave of detuned saws, lowpassed: a power-chord stab.
Signal powerStab(double hz, double held, double velocity);
/// Filtered square lead for arpeggios.
Signal squareLead(double hz, double held, double velocity);

/// Drums ignore the pitch; each has its own fixed noise seed so every hit sounds the same.
Signal kick(double hz, double held, double velocity);
Signal snare(double hz, double held, double velocity);
Signal closedHat(double hz, double held, double velocity);
Signal crash(double hz, double held, double velocity);

}  // namespace tools::sfxgen
