/*
 * Composes two looping pieces of music as note lists and mixes each down to a finished buffer.
 * Both functions fill one vector of notes per part, bar by bar, on a beat grid that a Sequence
 * turns into samples. Parts that need echo go through renderTrack, are processed and then added
 * with addLoop, while the others go straight through addTrack. The mix is then centred, saturated
 * and scaled, in that order.
 */
#include "tools/sfxgen/Music.h"

#include <vector>

#include "tools/sfxgen/Instruments.h"
#include "tools/sfxgen/Sequencer.h"

namespace tools::sfxgen {
namespace {

using Chord = std::vector<double>;  // MIDI notes, low to high

// One note per step of `stepBeats`, cycling through `pattern` (indices into the chord) over one bar.
void arpeggiate(std::vector<Note>& out, double barStart, const Chord& chord, const std::vector<int>& pattern,
                double stepBeats, double transpose, const std::vector<double>& accents) {
    // Truncates, so stepBeats should divide the four-beat bar evenly: 0.5 gives 8 steps and 0.25
    // gives 16.
    const int steps = static_cast<int>(4.0 / stepBeats);
    for (int k = 0; k < steps; ++k) {
        // Pattern and accents wrap independently, so their lengths may differ, but neither may be
        // empty and each pattern index must be below chord.size().
        const int index = pattern[static_cast<std::size_t>(k) % pattern.size()];
        out.push_back({barStart + k * stepBeats, stepBeats * 0.9,
                       chord[static_cast<std::size_t>(index)] + transpose,
                       accents[static_cast<std::size_t>(k) % accents.size()]});
    }
}

}  // namespace

Signal menuLoop() {
    // Dmaj7 - Bm7 - Gmaj7 - A(sus4 -> A), one bar each.
    const std::vector<Chord> chords = {
        {50, 54, 57, 61}, {47, 50, 54, 57}, {55, 59, 62, 66}, {57, 62, 64, 69}};
    // One bass root per chord above; the loop indexes both by bar, so they must stay in step.
    const double bass[] = {38, 35, 43, 45};
    Sequence song(84.0, 16.0);

    std::vector<Note> pad, arp, low, bells;
    for (int bar = 0; bar < 4; ++bar) {
        const double start = bar * 4.0;
        for (double note : chords[static_cast<std::size_t>(bar)])
            pad.push_back({start, 3.9, note, 0.5});
        Chord arpChord = chords[static_cast<std::size_t>(bar)];
        if (bar == 3) arpChord = {57, 61, 64, 69};  // the suspension resolves in the arpeggio
        arpeggiate(arp, start, arpChord, {0, 1, 2, 3, 2, 1, 3, 2}, 0.5, 12.0,
                   {0.9, 0.5, 0.7, 0.55, 0.8, 0.5, 0.65, 0.5});
        low.push_back({start, 2.8, bass[bar], 0.8});
        // The fifth, seven semitones above the root, leads into the next bar: 38 becomes 45.
        low.push_back({start + 3.0, 0.9, bass[bar] + 7.0, 0.5});
    }
    // A slow bell melody over the top: F#, E | D, C# | B, D | C#, E.
    const double melody[][3] = {{0, 2, 78}, {2, 2, 76},  {4, 3, 74},  {7, 1, 73},
                                {8, 2, 71}, {10, 2, 74}, {12, 2, 73}, {14, 2, 76}};
    for (const auto& m : melody)
        bells.push_back({m[0], m[1], m[2], 0.55});

    song.addTrack(pad, warmPad, 0.33);
    song.addTrack(low, sineBass, 0.5);
    Signal sparkle = song.renderTrack(arp, softPluck);
    Signal bellTrack = song.renderTrack(bells, bell);
    // Both tracks come from renderTrack of the same song, so they have equal length and one index
    // serves both. The gains are applied here, which is why addLoop below takes 1.0.
    for (std::size_t i = 0; i < sparkle.size(); ++i)
        sparkle[i] = sparkle[i] * 0.32 + bellTrack[i] * 0.3;
    // Three quarters of a beat is about 0.54 s at 84 BPM, so the first repeat of each half-beat
    // note falls between two later notes.
    loopEcho(sparkle, 0.75 * song.secondsPerBeat(), 0.38, 0.45, 2500.0);
    song.addLoop(sparkle, 1.0);

    Signal out = song.mix();
    // Centring first lets the saturation treat both halves of the wave alike; scaling comes last
    // because clipping changes the peak.
    removeMean(out);
    softClip(out, 1.2);
    normalizePeak(out, 0.8);
    return out;
}

Signal gameplayLoop() {
    // Am - F - C - G | Am - F - G - E.
    const double roots[] = {45, 41, 48, 43, 45, 41, 43, 40};
    // One triad per entry in roots; both need an entry for each of the eight bars.
    const std::vector<Chord> triads = {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62},
                                       {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {56, 59, 64}};
    Sequence song(126.0, 32.0);

    std::vector<Note> kicks, snares, hats, crashes, bass, stabs, lead;
    for (int bar = 0; bar < 8; ++bar) {
        const double start = bar * 4.0;
        const auto b = static_cast<std::size_t>(bar);
        for (int beat = 0; beat < 4; ++beat)
            kicks.push_back({start + beat, 0.5, 0, 1.0});
        if (bar % 4 == 3) kicks.push_back({start + 3.5, 0.5, 0, 0.7});  // push into the next phrase
        snares.push_back({start + 1, 0.5, 0, 0.9});
        snares.push_back({start + 3, 0.5, 0, 0.95});
        if (bar == 7) {
            snares.push_back({start + 3.5, 0.25, 0, 0.6});
            snares.push_back({start + 3.75, 0.25, 0, 0.75});
        }
        for (int step = 0; step < 8; ++step) {
            const bool offbeat = step % 2 == 1;
            hats.push_back({start + step * 0.5, 0.25, 0, offbeat ? 0.8 : 0.35});
            // From bar 4 on, quiet hits between the eighths turn the hats into sixteenths.
            if (bar >= 4) hats.push_back({start + step * 0.5 + 0.25, 0.25, 0, 0.25});
        }
        // Semitones above a root that is itself lowered an octave: root 45 plays 33, 33, 45, 33,
        // 33, 45, 33, 40.
        const double bassSteps[] = {0, 0, 12, 0, 0, 12, 0, 7};
        for (int step = 0; step < 8; ++step)
            bass.push_back(
                {start + step * 0.5, 0.4, roots[b] - 12.0 + bassSteps[step], step % 2 == 0 ? 1.0 : 0.75});
        stabs.push_back({start + 0.0, 0.4, roots[b] + 12.0, 0.9});
        stabs.push_back({start + 1.5, 0.4, roots[b] + 12.0, 0.7});
        stabs.push_back({start + 2.75, 0.6, roots[b] + 12.0, 0.8});
        // Sixteen steps over the triad, an octave up: {57, 60, 64} sounds as 69, 72, 76, 72, four
        // times.
        if (bar >= 4) arpeggiate(lead, start, triads[b], {0, 1, 2, 1}, 0.25, 12.0, {0.8, 0.5, 0.6, 0.5});
    }
    crashes.push_back({16.0, 1.0, 0, 0.6});  // marks the second half

    song.addTrack(kicks, kick, 0.9);
    song.addTrack(snares, snare, 0.45);
    song.addTrack(hats, closedHat, 0.22);
    song.addTrack(crashes, crash, 0.18);
    song.addTrack(bass, pulseBass, 0.42);
    song.addTrack(stabs, powerStab, 0.5);
    Signal arpTrack = song.renderTrack(lead, squareLead);
    // The lead plays only in bars 4 to 7, so the echoes of its last notes wrap into the opening
    // bar.
    loopEcho(arpTrack, 0.75 * song.secondsPerBeat(), 0.3, 0.35, 3000.0);
    song.addLoop(arpTrack, 0.16);

    Signal out = song.mix();
    removeMean(out);
    softClip(out, 1.5);
    normalizePeak(out, 0.85);
    return out;
}

}  // namespace tools::sfxgen
