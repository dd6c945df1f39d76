#include "Loudness.h"

#include "Filter.h"
#include "Oscillators.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace music
{

double GainToDb(double gain)
{
    return 20.0 * std::log10(gain);
}

namespace
{

// The K-weighting pre-filter: a high shelf (+4 dB above about 1.7 kHz, the head's effect) and a
// high-pass near 38 Hz, bilinear-transformed for the sample rate from their analogue definitions.
Biquad HeadShelf()
{
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / kSampleRate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return Biquad((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
}

Biquad LowCut()
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / kSampleRate);
    const double a0 = 1.0 + k / q + k * k;
    return Biquad(1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
}

// Sum of K-weighted squares per 100 ms step, both channels added.
std::vector<double> WeightedEnergyPerStep(const StereoBuffer& mix, size_t stepFrames)
{
    std::vector<double> energy(mix.Frames() / stepFrames, 0.0);
    for (const std::vector<float>* channel : {&mix.left, &mix.right})
    {
        Biquad shelf = HeadShelf(), cut = LowCut();
        for (size_t i = 0; i < energy.size() * stepFrames; ++i)
        {
            double y = cut.Process(shelf.Process((*channel)[i]));
            energy[i / stepFrames] += y * y;
        }
    }
    return energy;
}

double LoudnessOf(double meanSquare)
{
    return -0.691 + 10.0 * std::log10(meanSquare);
}

double GatedMean(const std::vector<double>& blocks, double gate)
{
    double sum = 0.0;
    size_t count = 0;
    for (double z : blocks)
    {
        if (LoudnessOf(z) > gate)
        {
            sum += z;
            ++count;
        }
    }
    return count ? sum / double(count) : 0.0;
}

// Windowed-sinc interpolation taps for the three in-between phases of 4x oversampling.
constexpr int kTaps = 16;
constexpr int kPhases = 4;
struct Interpolator
{
    std::array<std::array<float, kTaps>, kPhases> taps{};
    float maxGain = 0.0f; // the largest sum of absolute taps: how far a phase can overshoot the samples

    Interpolator()
    {
        for (int p = 1; p < kPhases; ++p)
        {
            float sum = 0.0f;
            for (int j = 0; j < kTaps; ++j)
            {
                double x = (j - (kTaps / 2 - 1)) - double(p) / kPhases; // sample offset from the point
                double sinc = std::sin(kPi * x) / (kPi * x);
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
            if (k >= 0 && size_t(k) < x.size())
                sum += taps[p][j] * x[size_t(k)];
        }
        return sum;
    }
};

const Interpolator& SharedInterpolator()
{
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
    const size_t step = size_t(kSampleRate / 10);
    std::vector<double> energy = WeightedEnergyPerStep(mix, step);
    std::vector<double> blocks; // mean square of each 400 ms block, overlapping by 75 %
    for (size_t i = 0; i + 4 <= energy.size(); ++i)
        blocks.push_back((energy[i] + energy[i + 1] + energy[i + 2] + energy[i + 3]) / double(4 * step));
    double absoluteGated = GatedMean(blocks, -70.0);
    if (absoluteGated <= 0.0)
        return -std::numeric_limits<double>::infinity();
    double relativeGated = GatedMean(blocks, std::max(-70.0, LoudnessOf(absoluteGated) - 10.0));
    return LoudnessOf(relativeGated);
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
    float sampled = 0.0f;
    for (size_t n = 0; n < mix.Frames(); ++n)
        sampled = std::max(sampled, SampleAbs(mix, n));
    // Interpolated peaks can only matter where the samples come within the overshoot bound of the top.
    std::vector<float> envelope = PeakEnvelope(mix, sampled);
    return *std::max_element(envelope.begin(), envelope.end());
}

} // namespace music
