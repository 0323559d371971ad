#include "sounds.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// Gentle ramps at both ends so the sound never starts or stops on a jump.
void fadeEnds(std::vector<double>& wave, int rate, double inSeconds, double outSeconds) {
    const int in = std::max(1, int(rate * inSeconds));
    const int out = std::max(1, int(rate * outSeconds));
    const int n = int(wave.size());
    for (int i = 0; i < std::min(in, n); ++i) wave[size_t(i)] *= double(i) / in;
    for (int i = 0; i < std::min(out, n); ++i) wave[size_t(n - 1 - i)] *= double(i) / out;
}

std::vector<int16_t> toPcm(const std::vector<double>& wave, double peak) {
    double loudest = 1e-9;
    for (double v : wave) loudest = std::max(loudest, std::abs(v));
    std::vector<int16_t> pcm;
    pcm.reserve(wave.size());
    for (double v : wave)
        pcm.push_back(
            int16_t(std::clamp(std::lround(v / loudest * peak * 32767.0), -32767L, 32767L)));
    return pcm;
}

// A squeak gliding from `from` to `to` Hz, with a wobble that makes it sound alive.
void chirp(std::vector<double>& wave, int rate, double start, double length, double from, double to,
           double wobble, double brightness) {
    const int first = int(start * rate);
    const int count = int(length * rate);
    double phase = 0.0;
    for (int i = 0; i < count && first + i < int(wave.size()); ++i) {
        const double t = double(i) / count;
        const double freq =
            from * std::pow(to / from, t) * (1.0 + wobble * std::sin(kTwoPi * 18.0 * i / rate));
        phase += kTwoPi * freq / rate;
        const double tone = std::sin(phase) + brightness * std::sin(2 * phase) +
                            brightness * 0.5 * std::sin(3 * phase);
        const double envelope = std::min(1.0, t * 40.0) * std::pow(1.0 - t, 1.6);
        wave[size_t(first + i)] += tone * envelope;
    }
}

}  // namespace

std::vector<int16_t> deathCry(int variant, int sampleRate, int samples) {
    std::vector<double> wave(size_t(samples), 0.0);
    const double seconds = double(samples) / sampleRate;
    if (variant == 0) {
        // "pi-yuuu": a short high pip, then a long fall.
        chirp(wave, sampleRate, 0.0, 0.07, 2300, 1900, 0.0, 0.3);
        chirp(wave, sampleRate, 0.08, seconds - 0.1, 1900, 420, 0.04, 0.45);
    } else {
        // "kyu kyu": two quick falling squeaks, the second lower.
        chirp(wave, sampleRate, 0.0, 0.16, 2900, 1500, 0.02, 0.25);
        chirp(wave, sampleRate, 0.17, seconds - 0.19, 2200, 700, 0.03, 0.35);
    }
    fadeEnds(wave, sampleRate, 0.003, 0.03);
    return toPcm(wave, 0.7);
}

std::vector<int16_t> revivalChime(int sampleRate, int samples) {
    std::vector<double> wave(size_t(samples), 0.0);
    // C major climbing up to the high C, each a small bell.
    const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0, 2637.0};
    for (int n = 0; n < 5; ++n) {
        const int first = int(n * 0.09 * sampleRate);
        const double decay = n == 4 ? 2.6 : 5.0;
        for (int i = first; i < samples; ++i) {
            const double t = double(i - first) / sampleRate;
            const double f = notes[n];
            const double bell = std::sin(kTwoPi * f * t) +
                                0.35 * std::sin(kTwoPi * f * 2.0 * t) * std::exp(-t * 6) +
                                0.2 * std::sin(kTwoPi * f * 2.76 * t) * std::exp(-t * 9);
            wave[size_t(i)] += bell * std::exp(-t * decay) * std::min(1.0, t * 400.0);
        }
    }
    fadeEnds(wave, sampleRate, 0.002, 0.08);
    return toPcm(wave, 0.72);
}

}  // namespace art
