// Loudness and peak measurement as broadcast meters do it: integrated loudness (K-weighted, gated)
// and true peak, both by libebur128, the reference implementation of the standard; and the
// limiter's own per-frame peak detector. Measures only; changes nothing.
#pragma once

#include "Buses.h"

#include <vector>

namespace music
{

// In LUFS; -inf for silence.
double IntegratedLoudness(const StereoBuffer& mix);

// The highest absolute value of either channel, oversampled, as a linear factor.
double TruePeak(const StereoBuffer& mix);

// Per frame n: the highest absolute value of either channel between frames n and n + 1,
// oversampled four times (close to the meter's true peak, which the normaliser checks). Where the
// interpolation provably cannot reach `floor`, only the sample itself is looked at (a limiter needs exact
// values only near its ceiling, and this keeps it fast).
std::vector<float> PeakEnvelope(const StereoBuffer& mix, float floor);

double GainToDb(double gain);

} // namespace music
