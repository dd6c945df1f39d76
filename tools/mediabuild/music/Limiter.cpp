#include "Limiter.h"

#include "Loudness.h"
#include "Oscillators.h"

#include <algorithm>
#include <cmath>

namespace music
{

void LimitTruePeak(StereoBuffer& mix, float ceiling)
{
    const size_t frames = mix.Frames();
    const size_t lookahead = size_t(0.0015 * kSampleRate);
    const float release = float(1.0 - std::exp(-1.0 / (0.08 * kSampleRate)));
    std::vector<float> peaks = PeakEnvelope(mix, ceiling);

    // held[j]: the smallest gain any peak in [j, j + lookahead] needs.
    std::vector<float> held(frames, 1.0f);
    for (size_t n = 0; n < frames; ++n)
    {
        if (peaks[n] <= ceiling)
            continue;
        float needed = ceiling / peaks[n];
        for (size_t j = n >= lookahead ? n - lookahead : 0; j <= n; ++j)
            held[j] = std::min(held[j], needed);
    }
    // Release: never faster than the time constant, never above what is needed.
    for (size_t j = 1; j < frames; ++j)
        held[j] = std::min(held[j], held[j - 1] + (1.0f - held[j - 1]) * release);
    // Averaging over the preceding look-ahead window turns the steps into ramps; at each peak
    // every averaged value is at most what that peak needs, so the ceiling holds.
    double runningSum = 0.0;
    for (size_t n = 0; n < frames; ++n)
    {
        runningSum += held[n];
        if (n >= lookahead + 1)
            runningSum -= held[n - lookahead - 1];
        size_t count = std::min(n + 1, lookahead + 1);
        float gain = float(runningSum / double(count));
        mix.left[n] *= gain;
        mix.right[n] *= gain;
    }
}

} // namespace music
