#include "Normaliser.h"

#include "Limiter.h"
#include "Loudness.h"
#include "Oscillators.h"

#include <cmath>
#include <stdexcept>

namespace music
{

// Into a buffer of the same size, so the repeated attempts reuse one allocation.
static void ScaleInto(const StereoBuffer& mix, double gain, StereoBuffer& out)
{
    for (size_t i = 0; i < mix.Frames(); ++i)
    {
        out.left[i] = float(mix.left[i] * gain);
        out.right[i] = float(mix.right[i] * gain);
    }
}

double Normalise(StereoBuffer& mix, double targetLufs, double ceilingDbtp)
{
    const double measured = IntegratedLoudness(mix);
    if (!std::isfinite(measured))
        throw std::runtime_error("the mix is silent: nothing to normalise");
    const float ceiling = DbToGain(float(ceilingDbtp));
    // The limiter's own peak detector is a fast approximation of the meter's true peak: its ceiling
    // is lowered until the meter agrees that the mix stays below the target.
    float limit = ceiling;
    double gainDb = targetLufs - measured;
    StereoBuffer out(mix.Frames());
    double loudness = measured;
    for (int attempt = 0; attempt < 12; ++attempt)
    {
        ScaleInto(mix, std::pow(10.0, gainDb / 20.0), out);
        LimitTruePeak(out, limit);
        const double peak = TruePeak(out);
        if (peak > ceiling)
        {
            limit = float(limit * ceiling / peak * 0.999);
            continue;
        }
        loudness = IntegratedLoudness(out);
        if (std::fabs(loudness - targetLufs) < 0.02)
            break;
        gainDb += targetLufs - loudness;
    }
    if (TruePeak(out) > ceiling)
        throw std::runtime_error("the limiter cannot hold the mix below its true-peak ceiling");
    mix = std::move(out);
    return loudness;
}

} // namespace music
