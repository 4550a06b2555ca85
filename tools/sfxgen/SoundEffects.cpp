/*
 * Synthesises each effect sample by sample from oscillators, filtered noise and falling envelopes.
 * Generators and filters are local to each call and the noise seeds are fixed, so a repeated call
 * gives the same samples. One-shots shape their layers with decays or an attack-release level and
 * then finish the whole buffer; the noisy loops render some extra time and cross-fade it into
 * their start. Peak normalisation comes last throughout, because the earlier finishing steps
 * change the level.
 */
#include "tools/sfxgen/SoundEffects.h"

#include <cmath>

#include "tools/sfxgen/Dsp.h"

namespace tools::sfxgen {
namespace {

// Time comes from the index rather than from a running sum, so rounding errors do not build up
// over a long sound.
double timeOf(std::size_t i) {
    return double(i) / kSampleRate;
}

// A sine whose pitch glides exponentially from `from` to `to` with time constant `glide`.
class Thump {
public:
    Thump(double from, double to, double glide) : from_(from), to_(to), glide_(glide) {}
    // Call once per sample: t only sets the pitch, while the oscillator advances its own phase.
    // With 140 to 48 Hz and a glide of 0.03, the pitch is 140 Hz at t = 0 and about 82 Hz at 30
    // ms, when 37% of the gap is left.
    double next(double t) { return osc_.next(Wave::Sine, to_ + (from_ - to_) * decay(t, glide_)); }

private:
    Oscillator osc_;
    double from_, to_, glide_;
};

// A few inharmonic partials ringing down: the "metal" in clanks and hits.
struct Partial {
    double hz;
    double level;
    // Seconds for this partial to fall to about 37% of its level. The tables below give higher
    // partials shorter times, so the ring grows duller as it fades.
    double tau;
};
// Needs at least one oscillator per partial, and the same vector on every call, since each
// oscillator carries the phase of its partial from sample to sample. Here t counts from the
// strike, not from the start of the sound.
double ring(std::vector<Oscillator>& oscs, const std::vector<Partial>& partials, double t) {
    double sum = 0.0;
    for (std::size_t k = 0; k < partials.size(); ++k)
        sum += oscs[k].next(Wave::Sine, partials[k].hz) * partials[k].level * decay(t, partials[k].tau);
    return sum;
}

}  // namespace

Signal uiClick() {
    Signal s(samplesFor(0.045));
    Rng rng(11);
    Oscillator tone;
    Biquad air = Biquad::bandpass(4200.0, 1.2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The pitch falls from 2000 Hz towards 1500 Hz within a few milliseconds, which is heard
        // as a knock rather than a note.
        const double body = tone.next(Wave::Sine, 1500.0 + 500.0 * decay(t, 0.004)) * decay(t, 0.009);
        const double tick = air.process(rng.bipolar()) * decay(t, 0.0015);
        s[i] = body * 0.7 + tick * 1.6;
    }
    // Fading before normalising means the peak is measured on what remains after the fade.
    fadeEdges(s, 0.0005, 0.005);
    normalizePeak(s, 0.7);
    return s;
}

Signal gunShot() {
    Signal s(samplesFor(0.42));
    Rng rng(23);
    Biquad crack = Biquad::lowpass(7000.0, 0.9);
    Biquad body = Biquad::lowpass(900.0, 1.1);
    Thump thump(140.0, 48.0, 0.03);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // Retuned for every sample, so the cutoff set at construction is never heard. It falls
        // from 7100 Hz at the start to about 3000 Hz at 35 ms, and the filter keeps its state so
        // the sweep stays smooth.
        crack.setLowpass(600.0 + 6500.0 * decay(t, 0.035), 0.9);
        // One noise value feeds both filters, so the crack and the body move together as a single
        // burst.
        const double noise = rng.bipolar();
        s[i] = crack.process(noise) * decay(t, 0.05) * 0.9 + body.process(noise) * decay(t, 0.12) * 0.9 +
               thump.next(t) * decay(t, 0.09) * 0.9;
    }
    softClip(s, 2.2);
    // The highpass follows the saturation, which can add offset of its own, and precedes the fade,
    // because filtering afterwards could move the faded ends off zero again.
    highpass(s, 30.0);
    fadeEdges(s, 0.0005, 0.05);
    normalizePeak(s, 0.9);
    return s;
}

Signal explosion() {
    Signal s(samplesFor(1.9));
    Rng rng(37);
    Biquad roar = Biquad::lowpass(3000.0, 0.8);
    Biquad rumble = Biquad::lowpass(160.0, 0.9);
    Thump thump(90.0, 32.0, 0.12);
    Biquad crackleTone = Biquad::bandpass(2500.0, 2.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        roar.setLowpass(180.0 + 3200.0 * decay(t, 0.22), 0.8);
        const double noise = rng.bipolar();
        // Ramps the main layers up over 4 ms, about 88 samples, which is why the edge fade below
        // has no fade-in.
        const double attack = std::min(1.0, t / 0.004);
        double crackle = 0.0;
        // Sparse single-sample impulses: the chance of 0.004 per sample is about 88 a second at
        // the start and about 32 a second at 0.3 s. The draws come from the same generator as the
        // noise, so changing this condition also changes the noise that follows.
        if (t < 0.7 && rng.uniform() < 0.004 * decay(t, 0.3)) crackle = rng.bipolar() * 8.0;
        // The crackle filter runs on every sample, mostly on zeros, so that each impulse can ring
        // out.
        s[i] = attack * (roar.process(noise) * decay(t, 0.45) * 1.1 +
                         rumble.process(noise) * decay(t, 0.7) * 2.2 + thump.next(t) * decay(t, 0.35) * 0.9) +
               crackleTone.process(crackle) * 0.25;
    }
    softClip(s, 2.5);
    highpass(s, 25.0);
    fadeEdges(s, 0.0, 0.3);
    normalizePeak(s, 0.92);
    return s;
}

Signal beamLoop() {
    // Tones are whole hertz so they repeat exactly every second; only the noise needs the cross-fade.
    const std::size_t loop = samplesFor(1.0);
    // The extra 0.2 s is what gets blended into the start. The tones there are in the same phase
    // as at the beginning, so they do not cancel in the blend.
    Signal s(loop + samplesFor(0.2));
    Rng rng(41);
    Oscillator hum1, hum2, hum3, lfo, shimmerOsc;
    Biquad hiss = Biquad::bandpass(2400.0, 3.0);
    Biquad tone = Biquad::lowpass(2600.0, 1.5);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double wobble = lfo.next(Wave::Sine, 6.0);
        const double buzz = hum1.next(Wave::Saw, 110.0) + hum2.next(Wave::Saw, 221.0) * 0.6 +
                            hum3.next(Wave::Square, 55.0) * 0.25;
        // The bracket runs from 0 to 1, so the shimmer fades out completely six times a second.
        const double shimmer = shimmerOsc.next(Wave::Sine, 1320.0) * (0.5 + 0.5 * wobble);
        s[i] = tone.process(buzz) * 0.45 * (0.85 + 0.15 * wobble) + shimmer * 0.12 +
               hiss.process(rng.bipolar()) * 0.5;
    }
    Signal out = crossfadeLoop(s, loop);
    removeMean(out);
    normalizePeak(out, 0.75);
    return out;
}

Signal sirenLoop() {
    // Two tones of whole cycles in each half second (960 and 770 Hz), so the loop joins without a
    // click and needs no cross-fade.
    // The filter runs over one loop first, so the kept second loop starts in the state it ends in.
    const std::size_t loop = samplesFor(1.0);
    Signal s(loop);
    Oscillator tone;
    Biquad soften = Biquad::lowpass(3000.0, 0.9);
    for (std::size_t i = 0; i < 2 * loop; ++i) {
        // Half a loop is 11025 samples, which holds 480 cycles of 960 Hz or 385 of 770 Hz. A pitch
        // of 771 Hz would give 385.5 cycles and leave the wave half a cycle out of step at the
        // seam.
        const double hz = i % loop < loop / 2 ? 960.0 : 770.0;
        const double v = soften.process(tone.next(Wave::Square, hz));
        if (i >= loop) s[i - loop] = v;
    }
    removeMean(s);
    normalizePeak(s, 0.7);
    return s;
}

Signal missileLaunch() {
    Signal s(samplesFor(1.3));
    Rng rng(53);
    Biquad roar = Biquad::bandpass(400.0, 1.4);
    Biquad low = Biquad::lowpass(250.0, 0.8);
    Biquad pop = Biquad::lowpass(1800.0, 0.8);
    Oscillator whistle;
    Thump thump(180.0, 60.0, 0.02);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The centre of the band climbs from 260 Hz towards 1160 Hz and passes about 830 Hz at
        // 0.35 s, so the roar seems to gather speed.
        roar.setBandpass(260.0 + 900.0 * (1.0 - decay(t, 0.35)), 1.2);
        const double noise = rng.bipolar();
        // Rises over 60 ms, holds until 0.75 s, then dies away. About 5% is left at 1.3 s for the
        // closing fade to remove.
        const double swell = std::min(1.0, t / 0.06) * (t < 0.75 ? 1.0 : decay(t - 0.75, 0.18));
        // The pop and the thump stay outside the swell, so the ignition is heard at once while the
        // roar is still building.
        s[i] = pop.process(noise) * decay(t, 0.03) * 1.4 + thump.next(t) * decay(t, 0.05) * 0.8 +
               (roar.process(noise) * 1.6 + low.process(noise) * 1.4) * swell +
               whistle.next(Wave::Sine, 700.0 + 900.0 * (1.0 - decay(t, 0.4))) * swell * 0.08;
    }
    softClip(s, 1.8);
    highpass(s, 30.0);
    fadeEdges(s, 0.0005, 0.1);
    normalizePeak(s, 0.88);
    return s;
}

Signal footstep() {
    Signal s(samplesFor(0.5));
    Rng rng(67);
    Thump thud(95.0, 42.0, 0.04);
    Biquad dirt = Biquad::lowpass(700.0, 0.9);
    const std::vector<Partial> clank = {
        {523.0, 0.5, 0.05}, {1131.0, 0.35, 0.04}, {1787.0, 0.25, 0.03}, {2654.0, 0.15, 0.02}};
    std::vector<Oscillator> oscs(clank.size());
    const double clankAt = 0.018;  // the metal lands just after the foot
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // Until the strike the oscillators are not advanced and keep their starting phase. The
        // first ring is at sample 397, and subtracting the delay lets the partials decay from full
        // level there.
        const double metal = t >= clankAt ? ring(oscs, clank, t - clankAt) : 0.0;
        s[i] = thud.next(t) * decay(t, 0.11) * 1.0 + dirt.process(rng.bipolar()) * decay(t, 0.05) * 1.2 +
               metal * 0.55;
    }
    softClip(s, 1.5);
    highpass(s, 30.0);
    fadeEdges(s, 0.0005, 0.08);
    normalizePeak(s, 0.85);
    return s;
}

Signal jetpackLoop() {
    // 12 Hz flutter fits the second exactly; the noise is cross-faded.
    const std::size_t loop = samplesFor(1.0);
    Signal s(loop + samplesFor(0.25));
    Rng rng(71);
    Biquad roar = Biquad::lowpass(1400.0, 0.9);
    Biquad rumble = Biquad::lowpass(180.0, 1.0);
    Biquad hiss = Biquad::highpass(3500.0, 0.7);
    Oscillator flutter;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double noise = rng.bipolar();
        const double f = flutter.next(Wave::Sine, 12.0);
        // The flutter moves only the roar, between 0.6 and 1.0 of its level; the rumble and hiss
        // stay steady.
        s[i] =
            roar.process(noise) * (0.8 + 0.2 * f) + rumble.process(noise) * 1.6 + hiss.process(noise) * 0.12;
    }
    Signal out = crossfadeLoop(s, loop);
    removeMean(out);
    normalizePeak(out, 0.7);
    return out;
}

Signal torsoServoLoop() {
    // Every frequency is a multiple of 2 Hz so the half-second loop repeats exactly.
    const std::size_t loop = samplesFor(0.5);
    Signal s(loop + samplesFor(0.1));
    Rng rng(79);
    Oscillator motor, motor2, gear;
    Biquad whine = Biquad::bandpass(900.0, 2.5);
    Biquad grit = Biquad::bandpass(3000.0, 1.5);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Swings between 0.5 and 1.0 and scales both the motor tone and the grit, so the two pulse
        // together.
        const double ripple = 0.75 + 0.25 * gear.next(Wave::Triangle, 30.0);
        // Half a second holds 90 cycles of 180 Hz and 181 of 362 Hz. An odd 363 Hz would end on a
        // half cycle, and the cross-fade would blend waves that are out of step.
        const double tone = motor.next(Wave::Saw, 180.0) + motor2.next(Wave::Saw, 362.0) * 0.5;
        s[i] = whine.process(tone) * ripple * 1.2 + grit.process(rng.bipolar()) * 0.08 * ripple;
    }
    Signal out = crossfadeLoop(s, loop);
    removeMean(out);
    normalizePeak(out, 0.6);
    return out;
}

Signal lockBeep() {
    Signal s(samplesFor(0.13));
    Oscillator tone, octave;
    Biquad soften = Biquad::lowpass(5000.0, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The 0.09 s hold and 0.035 s release end at 0.125 s, inside the 0.13 s buffer. A longer
        // note needs a longer buffer too.
        const double level = adsr(t, 0.09, 0.004, 0.02, 0.7, 0.035);
        s[i] = soften.process(tone.next(Wave::Square, 1760.0) * 0.5 + octave.next(Wave::Sine, 3520.0) * 0.3) *
               level;
    }
    fadeEdges(s, 0.0, 0.003);
    normalizePeak(s, 0.6);
    return s;
}

Signal rotorLoop() {
    // 18 blade slaps a second and a 620 Hz whine both fit the one-second loop exactly.
    const std::size_t loop = samplesFor(1.0);
    Signal s(loop + samplesFor(0.25));
    Rng rng(83);
    Biquad thump = Biquad::lowpass(240.0, 1.1);
    Biquad wash = Biquad::lowpass(1800.0, 0.7);
    Oscillator blade, whine;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double noise = rng.bipolar();
        // Keeps the upper half of the sine and sharpens it: a value of 0.5 becomes about 0.016,
        // while 1 stays 1. Without the clamp the even power would turn the lower half positive and
        // double the rate to 36 slaps a second.
        const double slap = std::pow(std::max(0.0, blade.next(Wave::Sine, 18.0)), 6.0);
        s[i] = thump.process(noise) * (0.3 + 2.2 * slap) + wash.process(noise) * 0.25 +
               whine.next(Wave::Sine, 620.0) * 0.04;
    }
    Signal out = crossfadeLoop(s, loop);
    removeMean(out);
    normalizePeak(out, 0.7);
    return out;
}

Signal carHorn() {
    // Two slightly detuned square tones a major third apart, as a car horn sounds.
    Signal s(samplesFor(0.55));
    Oscillator low, high;
    Biquad soften = Biquad::lowpass(2200.0, 0.8);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Hold and release end at 0.53 s, just within the 0.55 s buffer.
        const double level = adsr(timeOf(i), 0.45, 0.015, 0.05, 0.85, 0.08);
        s[i] = soften.process(low.next(Wave::Square, 404.0) * 0.5 + high.next(Wave::Square, 507.0) * 0.45) *
               level;
    }
    fadeEdges(s, 0.0, 0.003);
    removeMean(s);
    normalizePeak(s, 0.7);
    return s;
}

Signal hit() {
    Signal s(samplesFor(0.35));
    Rng rng(83);
    Biquad impact = Biquad::lowpass(2500.0, 0.8);
    Thump knock(220.0, 110.0, 0.02);
    const std::vector<Partial> armour = {{347.0, 0.6, 0.08},
                                         {811.0, 0.45, 0.06},
                                         {1417.0, 0.3, 0.045},
                                         {2213.0, 0.2, 0.03},
                                         {3320.0, 0.12, 0.02}};
    std::vector<Oscillator> oscs(armour.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The strike is at time zero, so the ring takes t as it is. The noise has a time constant
        // of 18 ms against 80 ms for the lowest partial, which leaves the metal to carry the tail.
        s[i] = impact.process(rng.bipolar()) * decay(t, 0.018) * 1.6 + knock.next(t) * decay(t, 0.05) * 0.7 +
               ring(oscs, armour, t) * 0.8;
    }
    softClip(s, 1.6);
    highpass(s, 40.0);
    fadeEdges(s, 0.0005, 0.06);
    normalizePeak(s, 0.85);
    return s;
}

}  // namespace tools::sfxgen

namespace tools::sfxgen {

Signal machineGunShot() {
    Signal s(samplesFor(0.16));
    Rng rng(101);
    Biquad crack = Biquad::lowpass(9000.0, 0.8);
    Biquad body = Biquad::bandpass(1300.0, 1.4);
    Thump thump(260.0, 120.0, 0.015);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double noise = rng.bipolar();
        // Both filters stay fixed here; the brightness fades because the wide crack dies in about
        // a third of the time the narrower body takes.
        s[i] = crack.process(noise) * decay(t, 0.012) * 1.1 + body.process(noise) * decay(t, 0.04) * 1.4 +
               thump.next(t) * decay(t, 0.03) * 0.6;
    }
    softClip(s, 2.0);
    highpass(s, 60.0);
    fadeEdges(s, 0.0003, 0.03);
    normalizePeak(s, 0.8);
    return s;
}

Signal rifleShot() {
    Signal s(samplesFor(0.3));
    Rng rng(113);
    Biquad crack = Biquad::lowpass(8000.0, 0.9);
    Biquad tail = Biquad::lowpass(1800.0, 0.8);
    Thump thump(190.0, 75.0, 0.02);
    const std::vector<Partial> slide = {{1850.0, 0.25, 0.03}, {2900.0, 0.15, 0.02}};
    std::vector<Oscillator> oscs(slide.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The cutoff drops from 8200 Hz to about 3800 Hz in 20 ms, a quicker sweep than in
        // gunShot, for a shorter and sharper crack.
        crack.setLowpass(1200.0 + 7000.0 * decay(t, 0.02), 0.9);
        const double noise = rng.bipolar();
        s[i] = crack.process(noise) * decay(t, 0.025) * 1.2 + tail.process(noise) * decay(t, 0.08) * 0.7 +
               thump.next(t) * decay(t, 0.05) * 0.7 + ring(oscs, slide, t) * 0.5;
    }
    softClip(s, 2.0);
    highpass(s, 45.0);
    fadeEdges(s, 0.0003, 0.05);
    normalizePeak(s, 0.85);
    return s;
}

// The pitch is a rising curve times a falling one: it starts at 180 Hz, peaks near 840 Hz at about
// 83 ms and is down to about 415 Hz when the buffer ends. The sine runs at half that pitch
// throughout.
Signal laserStart() {
    Signal s(samplesFor(0.32));
    Oscillator zap, sub;
    Biquad soften = Biquad::lowpass(6000.0, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // A charge that sweeps up, then settles on the beam's hum.
        const double hz = 180.0 + 1400.0 * (1.0 - decay(t, 0.06)) * decay(t, 0.18);
        const double level = std::min(1.0, t / 0.01) * decay(t, 0.16);
        s[i] = soften.process(zap.next(Wave::Saw, hz) * 0.6 + sub.next(Wave::Sine, hz * 0.5) * 0.5) * level;
    }
    fadeEdges(s, 0.0, 0.04);
    normalizePeak(s, 0.75);
    return s;
}

Signal hitMarker() {
    Signal s(samplesFor(0.07));
    Oscillator tick;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // After 70 ms the decay has reached about 0.3%, so the closing fade has almost nothing to
        // cut.
        s[i] = tick.next(Wave::Triangle, 2600.0) * decay(t, 0.012);
    }
    fadeEdges(s, 0.001, 0.01);
    normalizePeak(s, 0.5);
    return s;
}

Signal killConfirm() {
    Signal s(samplesFor(0.5));
    Oscillator low, high, shimmer;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // Two rising notes: the second answers the first.
        const double first = adsr(t, 0.09, 0.004, 0.05, 0.6, 0.06);
        // Shifting the time restarts the envelope at 0.11 s, while the first note is still in its
        // release. This note ends at 0.11 + 0.2 + 0.15 = 0.46 s, inside the 0.5 s buffer.
        const double second = t < 0.11 ? 0.0 : adsr(t - 0.11, 0.2, 0.004, 0.08, 0.6, 0.15);
        // All three oscillators run from the start, so the second note enters at whatever phase it
        // has reached; its 4 ms attack softens that entry.
        s[i] = low.next(Wave::Triangle, 880.0) * first * 0.7 +
               high.next(Wave::Triangle, 1320.0) * second * 0.7 +
               shimmer.next(Wave::Sine, 2640.0) * second * 0.2;
    }
    fadeEdges(s, 0.0, 0.05);
    normalizePeak(s, 0.7);
    return s;
}

}  // namespace tools::sfxgen
