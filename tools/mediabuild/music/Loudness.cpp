/*
 * Measures a finished stereo mix without changing it. Integrated loudness and true peak come from
 * feeding the whole buffer to a libebur128 meter in interleaved chunks and querying it afterwards.
 * A per-frame peak envelope comes from this file's own 4x oversampling. The envelope uses one
 * windowed-sinc table built on first use, and it skips interpolation in blocks whose samples are
 * too quiet to reach the floor.
 */
#include "Loudness.h"

#include "Oscillators.h"

#include <ebur128.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace music
{

double GainToDb(double gain)
{
    // A gain of 0.5 gives about -6.02 dB; zero gives negative infinity.
    return 20.0 * std::log10(gain);
}

namespace
{

// A meter over the whole mix (libebur128, the reference implementation of the loudness standard).
using Meter = std::unique_ptr<ebur128_state, void (*)(ebur128_state*)>;

void DestroyMeter(ebur128_state* state)
{
    // The library's destroy function takes the address of the pointer.
    ebur128_destroy(&state);
}

Meter Measure(const StereoBuffer& mix, int mode)
{
    // Two channels at kSampleRate; mode selects which measurements the meter keeps.
    Meter meter(ebur128_init(2, unsigned(kSampleRate), mode), &DestroyMeter);
    if (!meter)
        throw std::runtime_error("cannot create a loudness meter");
    // Interleaving in chunks of 65536 frames bounds the scratch buffer however long the mix is.
    constexpr size_t kChunk = 65536;
    std::vector<float> interleaved(2 * kChunk);
    for (size_t start = 0; start < mix.Frames(); start += kChunk)
    {
        size_t frames = std::min(kChunk, mix.Frames() - start);
        for (size_t i = 0; i < frames; ++i)
        {
            interleaved[2 * i] = mix.left[start + i];
            interleaved[2 * i + 1] = mix.right[start + i];
        }
        if (ebur128_add_frames_float(meter.get(), interleaved.data(), frames) != EBUR128_SUCCESS)
            throw std::runtime_error("the loudness meter refused the mix");
    }
    return meter;
}

// Windowed-sinc interpolation taps for the three in-between phases of 4x oversampling.
constexpr int kTaps = 16;
constexpr int kPhases = 4;
struct Interpolator
{
    // Row 0 stays zero: phase 0 is the sample itself, which PeakEnvelope reads directly.
    std::array<std::array<float, kTaps>, kPhases> taps{};
    float maxGain = 0.0f; // the largest sum of absolute taps: how far a phase can overshoot the samples

    Interpolator()
    {
        for (int p = 1; p < kPhases; ++p)
        {
            float sum = 0.0f;
            for (int j = 0; j < kTaps; ++j)
            {
                // For p = 1 and j = 7 this is -0.25. With p from 1 to 3, x is never a whole
                // number, so the sinc never divides by zero.
                double x = (j - (kTaps / 2 - 1)) - double(p) / kPhases; // sample offset from the point
                double sinc = std::sin(kPi * x) / (kPi * x);
                // A raised-cosine window spanning eight samples on each side, fading the sinc to
                // zero at the ends.
                double window = 0.5 + 0.5 * std::cos(kPi * x / (kTaps / 2));
                taps[p][j] = float(sinc * window);
                sum += std::fabs(taps[p][j]);
            }
            maxGain = std::max(maxGain, sum);
        }
    }

    // Value at frame n + p/4, reading samples n - 7 .. n + 8.
    float At(const std::vector<float>& x, size_t n, int p) const
    {
        float sum = 0.0f;
        for (int j = 0; j < kTaps; ++j)
        {
            long k = long(n) + j - (kTaps / 2 - 1);
            // Samples beyond either end of the buffer count as zero.
            if (k >= 0 && size_t(k) < x.size())
                sum += taps[p][j] * x[size_t(k)];
        }
        return sum;
    }
};

const Interpolator& SharedInterpolator()
{
    // Built once on the first call and shared by every later call.
    static const Interpolator interpolator;
    return interpolator;
}

float SampleAbs(const StereoBuffer& mix, size_t n)
{
    return std::max(std::fabs(mix.left[n]), std::fabs(mix.right[n]));
}

} // namespace

double IntegratedLoudness(const StereoBuffer& mix)
{
    Meter meter = Measure(mix, EBUR128_MODE_I);
    double loudness = 0.0;
    if (ebur128_loudness_global(meter.get(), &loudness) != EBUR128_SUCCESS)
        throw std::runtime_error("the loudness meter could not measure the mix");
    return loudness; // -HUGE_VAL for silence
}

std::vector<float> PeakEnvelope(const StereoBuffer& mix, float floor)
{
    const Interpolator& interp = SharedInterpolator();
    const size_t frames = mix.Frames();
    const size_t block = 64;
    std::vector<float> envelope(frames);
    for (size_t start = 0; start < frames; start += block)
    {
        size_t end = std::min(frames, start + block);
        // Every tap of every frame in this block reads within [start - 8, end + 8].
        float reach = 0.0f;
        for (size_t n = start >= kTaps ? start - kTaps : 0; n < std::min(frames, end + kTaps); ++n)
            reach = std::max(reach, SampleAbs(mix, n));
        // No interpolated value can exceed the largest nearby sample times maxGain, so when that
        // product is below the floor the block takes plain samples.
        bool exact = reach * interp.maxGain >= floor;
        for (size_t n = start; n < end; ++n)
        {
            float peak = SampleAbs(mix, n);
            for (int p = 1; exact && p < kPhases; ++p)
            {
                peak = std::max(peak, std::fabs(interp.At(mix.left, n, p)));
                peak = std::max(peak, std::fabs(interp.At(mix.right, n, p)));
            }
            envelope[n] = peak;
        }
    }
    return envelope;
}

double TruePeak(const StereoBuffer& mix)
{
    Meter meter = Measure(mix, EBUR128_MODE_TRUE_PEAK);
    double peak = 0.0;
    for (unsigned channel = 0; channel < 2; ++channel)
    {
        double channelPeak = 0.0;
        if (ebur128_true_peak(meter.get(), channel, &channelPeak) != EBUR128_SUCCESS)
            throw std::runtime_error("the loudness meter could not measure the true peak");
        // Channel peaks are linear factors; the louder channel wins.
        peak = std::max(peak, channelPeak);
    }
    return peak;
}

} // namespace music
