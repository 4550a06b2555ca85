/*
 * Renders single notes and drum hits, each into a signal of its own. The pitched voices size the
 * buffer from the held time plus a tail, while the drums ignore pitch and held time and use a
 * fixed length. A loop then shapes oscillators or noise with filters and envelopes and scales the
 * result by velocity. Oscillators, filters and noise sources are local to the call, so equal
 * arguments give equal samples.
 */
#include "tools/sfxgen/Instruments.h"

#include <cmath>

#include "tools/sfxgen/Dsp.h"

namespace tools::sfxgen {
namespace {

double timeOf(std::size_t i) {
    return double(i) / kSampleRate;
}

}  // namespace

Signal warmPad(double hz, double held, double velocity) {
    const double release = 1.4;
    // The buffer ends where the release reaches zero, so the note is not cut off while still
    // sounding.
    Signal s(samplesFor(held + release));
    // The second saw starts 0.37 of a cycle in, so the two do not begin with their jumps aligned.
    // Their detuning makes them beat slowly, about 1.5 times a second at 220 Hz.
    Oscillator a, b(0.37);
    Biquad filter = Biquad::lowpass(1100.0, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double level = adsr(t, held, 0.9, 0.6, 0.8, release);
        const double raw = a.next(Wave::Saw, hz * 0.9965) + b.next(Wave::Saw, hz * 1.0035);
        s[i] = filter.process(raw) * level * velocity * 0.5;
    }
    return s;
}

Signal softPluck(double hz, double held, double velocity) {
    // Here the held time only lengthens the buffer; the decay runs from the start of the note
    // regardless of it.
    Signal s(samplesFor(held + 0.9));
    Oscillator tri, sine;
    Biquad filter = Biquad::lowpass(3200.0, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The 3 ms ramp, about 66 samples, avoids a click at the start.
        const double level = std::min(1.0, t / 0.003) * decay(t, 0.28);
        s[i] = filter.process(tri.next(Wave::Triangle, hz) * 0.7 + sine.next(Wave::Sine, hz * 2.0) * 0.25) *
               level * velocity;
    }
    return s;
}

Signal bell(double hz, double held, double velocity) {
    Signal s(samplesFor(held + 2.0));
    Oscillator f1, f2, f3;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double attack = std::min(1.0, t / 0.004);
        // The upper partials sit at non-integer ratios, which gives the metallic colour, and they
        // die away sooner, so the tone ends as a nearly pure sine.
        s[i] =
            attack * velocity *
            (f1.next(Wave::Sine, hz) * decay(t, 1.1) + f2.next(Wave::Sine, hz * 2.76) * 0.3 * decay(t, 0.35) +
             f3.next(Wave::Sine, hz * 4.07) * 0.12 * decay(t, 0.15));
    }
    return s;
}

Signal sineBass(double hz, double held, double velocity) {
    const double release = 0.5;
    Signal s(samplesFor(held + release));
    Oscillator fundamental, second;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double level = adsr(t, held, 0.05, 0.4, 0.75, release);
        s[i] =
            (fundamental.next(Wave::Sine, hz) + second.next(Wave::Sine, hz * 2.0) * 0.25) * level * velocity;
    }
    return s;
}

Signal pulseBass(double hz, double held, double velocity) {
    const double release = 0.06;
    Signal s(samplesFor(held + release));
    Oscillator saw, sub;
    Biquad filter = Biquad::lowpass(2000.0, 2.2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // This overrides the initial cutoff before the first sample is filtered. At full velocity
        // the cutoff starts at 2480 Hz and is near 1090 Hz after 70 ms; softer notes start duller
        // as well as quieter.
        filter.setLowpass(280.0 + 2200.0 * decay(t, 0.07) * velocity, 2.2);
        const double level = adsr(t, held, 0.003, 0.1, 0.7, release);
        s[i] = filter.process(saw.next(Wave::Saw, hz) + sub.next(Wave::Square, hz * 1.0006) * 0.45) * level *
               velocity;
    }
    return s;
}

Signal powerStab(double hz, double held, double velocity) {
    const double release = 0.12;
    Signal s(samplesFor(held + release));
    // Each of the three ratios uses two detuned saws, at indices 2k and 2k + 1. All six need their
    // own oscillator, because sharing one would mix their phases.
    Oscillator o[6];
    Biquad filter = Biquad::lowpass(1800.0, 1.0);
    const double ratios[3] = {1.0, 1.4983, 2.0};  // root, fifth, octave
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        filter.setLowpass(900.0 + 2200.0 * decay(t, 0.12), 1.0);
        double raw = 0.0;
        for (int k = 0; k < 3; ++k)
            raw += o[2 * k].next(Wave::Saw, hz * ratios[k] * 0.997) +
                   o[2 * k + 1].next(Wave::Saw, hz * ratios[k] * 1.003);
        s[i] = filter.process(raw) * adsr(t, held, 0.004, 0.15, 0.55, release) * velocity * 0.3;
    }
    return s;
}

Signal squareLead(double hz, double held, double velocity) {
    const double release = 0.08;
    Signal s(samplesFor(held + release));
    Oscillator sq;
    Biquad filter = Biquad::lowpass(2800.0, 0.9);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The envelope needs 63 ms to settle at its sustain level, so a shorter note is released
        // from wherever the attack or decay stands.
        s[i] =
            filter.process(sq.next(Wave::Square, hz)) * adsr(t, held, 0.003, 0.06, 0.5, release) * velocity;
    }
    return s;
}

Signal kick(double, double, double velocity) {
    Signal s(samplesFor(0.35));
    Oscillator body;
    // The fixed seed makes every hit identical. The other noise drums use different seeds, so
    // layered hits do not share one noise sequence.
    Rng rng(101);
    Biquad click = Biquad::lowpass(3000.0, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The pitch drops from 155 Hz towards 45 Hz and has fallen to about 85 Hz after 35 ms,
        // which gives the thump.
        const double hz = 45.0 + 110.0 * decay(t, 0.035);
        // Driving the sine by 1.6 into tanh rounds off its peaks at about 0.92 and adds harmonics.
        s[i] = (std::tanh(body.next(Wave::Sine, hz) * 1.6) * decay(t, 0.16) +
                click.process(rng.bipolar()) * decay(t, 0.003) * 0.5) *
               velocity;
    }
    return s;
}

Signal snare(double, double, double velocity) {
    Signal s(samplesFor(0.3));
    Oscillator tone;
    Rng rng(103);
    Biquad rattle = Biquad::bandpass(2000.0, 0.8);
    Biquad air = Biquad::highpass(5000.0, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // One noise value is drawn per sample and fed to both filters, so the two bands are shaped
        // from the same noise.
        const double noise = rng.bipolar();
        s[i] = (tone.next(Wave::Sine, 185.0 + 40.0 * decay(t, 0.01)) * decay(t, 0.05) * 0.6 +
                rattle.process(noise) * decay(t, 0.09) * 1.3 + air.process(noise) * decay(t, 0.05) * 0.4) *
               velocity;
    }
    return s;
}

Signal closedHat(double, double, double velocity) {
    // By 80 ms the decay is down to about 1 percent, so the buffer can end there without an
    // audible cut.
    Signal s(samplesFor(0.08));
    Rng rng(107);
    Biquad metal = Biquad::highpass(7000.0, 0.8);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = metal.process(rng.bipolar()) * decay(timeOf(i), 0.018) * velocity;
    return s;
}

Signal crash(double, double, double velocity) {
    // The slower decay needs this longer buffer: after 1.6 s about 3 percent of the level remains.
    Signal s(samplesFor(1.6));
    Rng rng(109);
    Biquad metal = Biquad::highpass(4500.0, 0.6);
    Biquad body = Biquad::bandpass(3000.0, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double noise = rng.bipolar();
        s[i] = (metal.process(noise) + body.process(noise) * 0.4) * decay(timeOf(i), 0.45) * velocity;
    }
    return s;
}

}  // namespace tools::sfxgen
