/*
 * Turns notes placed in beats into samples and sums the resulting tracks into one mix of fixed
 * loop length.
 */
#include "tools/sfxgen/Sequencer.h"

#include <cmath>

#include "tools/sfxgen/Dsp.h"

namespace tools::sfxgen {

// mix_ is sized from loopSamples_, so the class must keep declaring loopSamples_ before it.
Sequence::Sequence(double bpm, double beats)
    : bpm_(bpm), loopSamples_(samplesFor(beats * 60.0 / bpm)), mix_(loopSamples_, 0.0) {}

Signal Sequence::renderTrack(const std::vector<Note>& notes, const Instrument& instrument) const {
    Signal rendered(loopSamples_, 0.0);
    for (const Note& n : notes) {
        const Signal voice = instrument(midiHz(n.pitch), n.beats * secondsPerBeat(), n.velocity);
        addAt(rendered, voice, samplesFor(n.beat * secondsPerBeat()));
    }
    // addAt lengthens the buffer when a release tail passes the loop end; folding restores the
    // loop length.
    return foldLoop(rendered, loopSamples_);
}

void Sequence::addTrack(const std::vector<Note>& notes, const Instrument& instrument, double gain) {
    addLoop(renderTrack(notes, instrument), gain);
}

void Sequence::addLoop(const Signal& loop, double gain) {
    for (std::size_t i = 0; i < loopSamples_ && i < loop.size(); ++i)
        mix_[i] += loop[i] * gain;
}

}  // namespace tools::sfxgen
