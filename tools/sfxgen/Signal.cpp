/*
 * Provides the buffer operations that the generators use to place, loop, shape and finish sound.
 * Most work in place on the caller's signal, while the two loop makers build a new buffer from a
 * longer rendering. Clipping, filtering and fading all change the peak, so normalizePeak belongs
 * after them.
 */
#include "tools/sfxgen/Signal.h"

#include <algorithm>
#include <cmath>

#include "tools/sfxgen/Dsp.h"

namespace tools::sfxgen {

std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

void addAt(Signal& dst, const Signal& src, std::size_t offset, double gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += src[i] * gain;
}

void normalizePeak(Signal& signal, double peak) {
    double largest = 0.0;
    for (double s : signal)
        largest = std::max(largest, std::fabs(s));
    // Silence has no peak to scale from, and dividing by it would fill the signal with NaNs.
    if (largest <= 0.0) return;
    for (double& s : signal)
        s *= peak / largest;
}

void softClip(Signal& signal, double drive) {
    // Dividing by drive keeps quiet samples near their level and bounds the output by 1 / drive:
    // drive 2 limits it to 0.5.
    for (double& s : signal)
        s = std::tanh(s * drive) / drive;
}

void fadeEdges(Signal& signal, double inSeconds, double outSeconds) {
    // Capped at the signal's length so that a fade longer than the sound stays in bounds.
    const std::size_t fadeIn = std::min(samplesFor(inSeconds), signal.size());
    const std::size_t fadeOut = std::min(samplesFor(outSeconds), signal.size());
    for (std::size_t i = 0; i < fadeIn; ++i)
        signal[i] *= double(i) / double(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i)
        signal[signal.size() - 1 - i] *= double(i) / double(fadeOut);
}

Signal foldLoop(const Signal& rendered, std::size_t loopLength) {
    Signal loop(loopLength, 0.0);
    // The modulo lets a tail longer than the loop wrap several times: with length 4, samples 5 and
    // 9 both land on 1.
    for (std::size_t i = 0; i < rendered.size(); ++i)
        loop[i % loopLength] += rendered[i];
    return loop;
}

Signal crossfadeLoop(const Signal& rendered, std::size_t loopLength) {
    Signal loop(rendered.begin(), rendered.begin() + static_cast<std::ptrdiff_t>(loopLength));
    // The rendering must be at least loopLength long, as this unsigned subtraction would otherwise
    // wrap round.
    const std::size_t fade = std::min(rendered.size() - loopLength, loopLength);
    // At i the head fades in while the continuation of the end fades out, so sample L-1 flows
    // into the rendering's sample L, which is what the new sample 0 mostly is.
    for (std::size_t i = 0; i < fade; ++i) {
        // The half-sample offset keeps the weights symmetric: a fade of 4 gives 0.125, 0.375,
        // 0.625 and 0.875.
        const double t = (double(i) + 0.5) / double(fade);
        loop[i] = rendered[i] * t + rendered[loopLength + i] * (1.0 - t);
    }
    return loop;
}

void loopEcho(Signal& loop, double delaySeconds, double feedback, double wet, double dampingHz) {
    // At least one sample, so the line is never empty and the modulo below never divides by zero.
    const std::size_t delay = std::max<std::size_t>(samplesFor(delaySeconds), 1);
    std::vector<double> line(delay, 0.0);
    OnePole damping(dampingHz);
    Signal out(loop.size());
    std::size_t head = 0;
    // The line, head and filter state carry over from pass to pass, so the second starts with
    // echoes of the loop's end and overwrites the first's output.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const double echoed = line[head];
            // The filter sits inside the feedback path, so each repeat is duller than the one
            // before.
            line[head] = damping.process(loop[i] + echoed * feedback);
            head = (head + 1) % delay;
            out[i] = loop[i] + echoed * wet;
        }
    loop = std::move(out);
}

void removeMean(Signal& signal) {
    if (signal.empty()) return;
    double sum = 0.0;
    for (double s : signal)
        sum += s;
    const double mean = sum / double(signal.size());
    for (double& s : signal)
        s -= mean;
}

void highpass(Signal& signal, double hz) {
    Biquad filter = Biquad::highpass(hz, 0.707);
    for (double& s : signal)
        s = filter.process(s);
}

std::vector<std::int16_t> quantize(const Signal& signal) {
    std::vector<std::int16_t> out(signal.size());
    // Scaling by 32767 keeps both extremes in range: -1 becomes -32767.
    for (std::size_t i = 0; i < signal.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(signal[i], -1.0, 1.0) * 32767.0));
    return out;
}

}  // namespace tools::sfxgen
