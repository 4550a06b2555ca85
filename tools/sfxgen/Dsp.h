#pragma once
// Building blocks of the synthesiser: a seeded noise source, band-limited oscillators, filters,
// envelopes. Everything is double precision and deterministic for a given seed.

#include <cstdint>
#include <vector>

namespace tools::sfxgen {

/// Output rate of every generated sound.
inline constexpr int kSampleRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;

/// xorshift64* noise: the same seed gives the same sequence on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t next();
    /// Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [-1, 1).
    double bipolar() { return uniform() * 2.0 - 1.0; }

private:
    std::uint64_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square };

/// A phase accumulator with polyBLEP-corrected saw and square, so bright tones alias little at 22 kHz.
class Oscillator {
public:
    explicit Oscillator(double startPhase = 0.0) : phase_(startPhase) {}
    /// Next sample at `hz`, in [-1, 1].
    double next(Wave wave, double hz);
    double phase() const { return phase_; }

private:
    double phase_;
};

/// Second-order filter (the usual cookbook biquads), direct form I.
class Biquad {
public:
    static Biquad lowpass(double hz, double q);
    static Biquad highpass(double hz, double q);
    static Biquad bandpass(double hz, double q);
    /// Re-tunes a lowpass in place, keeping its state, for sweeps.
    void setLowpass(double hz, double q);
    void setBandpass(double hz, double q);
    double process(double x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// One-pole lowpass smoother: y += (x - y) * k.
class OnePole {
public:
    explicit OnePole(double hz);
    double process(double x) { return y_ += (x - y_) * k_; }

private:
    double k_;
    double y_ = 0.0;
};

/// exp(-t / tau): the shape of most percussive decays.
double decay(double t, double tau);
/// Attack-decay-sustain-release level at time t of a note held for `held` seconds.
double adsr(double t, double held, double attack, double decayTime, double sustain, double release);
/// Linear interpolation between a and b.
inline double mix(double a, double b, double t) {
    return a + (b - a) * t;
}
/// Equal-tempered frequency of a MIDI note (69 = A 440 Hz).
double midiHz(double note);

}  // namespace tools::sfxgen
