/*
 * Implements the per-sample generators and filters and the envelope functions from which the
 * sounds are built. Noise, oscillator and filter objects carry state from one sample to the next,
 * so each voice needs its own object and must call it once per sample in order. The envelopes are
 * pure functions of time in seconds.
 */
#include "tools/sfxgen/Dsp.h"

#include <cmath>

namespace tools::sfxgen {
namespace {

// Residual that removes the step discontinuity of a naive saw or square around phase t.
double polyBlep(double t, double dt) {
    // Only phases within one step of the wrap are corrected. With dt = 0.1 and t = 0.05 the
    // residual is -0.25, which lifts a saw from -0.9 to -0.65.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

std::uint64_t Rng::next() {
    // A zero state would stay zero forever, which is why the constructor replaces a zero seed.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

double Oscillator::next(Wave wave, double hz) {
    const double dt = hz / kSampleRate;
    const double t = phase_;
    double out = 0.0;
    switch (wave) {
        case Wave::Sine:
            out = std::sin(2.0 * kPi * t);
            break;
        case Wave::Triangle:
            out = 1.0 - 4.0 * std::fabs(t - 0.5);
            break;
        case Wave::Saw:
            out = 2.0 * t - 1.0 - polyBlep(t, dt);
            break;
        case Wave::Square: {
            out = t < 0.5 ? 1.0 : -1.0;
            out += polyBlep(t, dt);
            // The square falls half a cycle after it rises, so the second correction uses a
            // shifted phase and the opposite sign.
            out -= polyBlep(std::fmod(t + 0.5, 1.0), dt);
            break;
        }
    }
    // Accumulating phase, instead of computing it from time, lets hz change on every sample
    // without a jump in the wave.
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return out;
}

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    // Dividing by a0 here saves process() a division per sample. The sample history is left alone,
    // so retuning does not restart the filter.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::setLowpass(double hz, double q) {
    // The cap of 9922.5 Hz keeps the cutoff below half the sample rate, where sin(w) would reach
    // zero.
    const double w = 2.0 * kPi * std::min(hz, kSampleRate * 0.45) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::setBandpass(double hz, double q) {
    const double w = 2.0 * kPi * std::min(hz, kSampleRate * 0.45) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::lowpass(double hz, double q) {
    Biquad f;
    f.setLowpass(hz, q);
    return f;
}

Biquad Biquad::highpass(double hz, double q) {
    Biquad f;
    const double w = 2.0 * kPi * std::min(hz, kSampleRate * 0.45) / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    f.set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    return f;
}

Biquad Biquad::bandpass(double hz, double q) {
    Biquad f;
    f.setBandpass(hz, q);
    return f;
}

double Biquad::process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must move first, or both history slots would end up holding the newest
    // sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

OnePole::OnePole(double hz) : k_(1.0 - std::exp(-2.0 * kPi * hz / kSampleRate)) {}

double decay(double t, double tau) {
    return t < 0.0 ? 0.0 : std::exp(-t / tau);
}

double adsr(double t, double held, double attack, double decayTime, double sustain, double release) {
    if (t < 0.0) return 0.0;
    auto levelAt = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decayTime) return mix(1.0, sustain, (u - attack) / decayTime);
        return sustain;
    };
    if (t < held) return levelAt(t);
    // A note released early fades from the level it had reached: held for 0.45 s with a 0.9 s
    // attack, it starts from 0.5. The squared fall then leaves a quarter of that halfway through
    // the release.
    const double releasedFrom = levelAt(held);
    const double r = (t - held) / release;
    return r >= 1.0 ? 0.0 : releasedFrom * (1.0 - r) * (1.0 - r);
}

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

}  // namespace tools::sfxgen
