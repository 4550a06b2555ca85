#pragma once
// Mono sample buffers and the operations that assemble, loop and finish them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools::sfxgen {

/// Mono samples at kSampleRate, nominally in [-1, 1].
using Signal = std::vector<double>;

/// Samples in `seconds`, rounded to the nearest sample.
std::size_t samplesFor(double seconds);

/// Adds `src * gain` into `dst` starting at `offset`, growing `dst` as needed.
void addAt(Signal& dst, const Signal& src, std::size_t offset, double gain = 1.0);

/// Scales so the largest magnitude is `peak` (silence stays silent).
void normalizePeak(Signal& signal, double peak);

/// tanh saturation with `drive` (> 0), keeping unity slope near 0 at drive 1.
void softClip(Signal& signal, double drive);

/// Linear fade-in and fade-out over the given seconds, so one-shots start and end at 0.
void fadeEdges(Signal& signal, double inSeconds, double outSeconds);

/// Makes a loop of `loopLength` samples from a longer rendering by adding everything past the
/// end back onto the start (note tails wrap round, as they would when the loop repeats).
Signal foldLoop(const Signal& rendered, std::size_t loopLength);

/// Makes a loop of `loopLength` samples from a rendering at least that long by cross-fading the
/// extra samples past the end into the start; for continuous noise-like sounds.
Signal crossfadeLoop(const Signal& rendered, std::size_t loopLength);

/// A feedback echo applied round a loop: the loop runs through the delay twice and the second
/// pass is kept, so echoes from the end sound at the start. `damping` low-passes each repeat.
void loopEcho(Signal& loop, double delaySeconds, double feedback, double wet, double dampingHz);

/// Subtracts the mean, for loops (their start and end move together, so the seam stays intact).
void removeMean(Signal& signal);

/// Second-order highpass run over the whole signal, for one-shots whose low rumble drifts off zero.
void highpass(Signal& signal, double hz);

/// Rounds to 16-bit samples, clamping to full scale.
std::vector<std::int16_t> quantize(const Signal& signal);

}  // namespace tools::sfxgen
