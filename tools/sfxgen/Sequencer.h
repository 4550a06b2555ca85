#pragma once
// A minimal step sequencer: notes on a beat grid rendered by an instrument into a loop.

#include <functional>
#include <vector>

#include "tools/sfxgen/Signal.h"

namespace tools::sfxgen {

struct Note {
    double beat;      ///< Start, in beats from the loop start.
    double beats;     ///< How long the note is held.
    double pitch;     ///< MIDI note number (69 = A 440 Hz); drums ignore it.
    double velocity;  ///< 0..1.
};

/// Renders one note: frequency, held seconds, velocity -> the note with its release tail.
using Instrument = std::function<Signal(double hz, double heldSeconds, double velocity)>;

/// A loop of `beats` beats at `bpm`, to which tracks are added.
class Sequence {
public:
    Sequence(double bpm, double beats);

    double secondsPerBeat() const { return 60.0 / bpm_; }
    std::size_t loopSamples() const { return loopSamples_; }

    /// Renders every note with `instrument` and adds the result (tails wrapped round) times `gain`.
    void addTrack(const std::vector<Note>& notes, const Instrument& instrument, double gain);
    /// Adds an already rendered loop-length signal (e.g. a track with its own effects).
    void addLoop(const Signal& loop, double gain);
    /// Renders a track alone as a loop, for processing before addLoop.
    Signal renderTrack(const std::vector<Note>& notes, const Instrument& instrument) const;

    const Signal& mix() const { return mix_; }

private:
    double bpm_;
    std::size_t loopSamples_;
    Signal mix_;
};

}  // namespace tools::sfxgen
