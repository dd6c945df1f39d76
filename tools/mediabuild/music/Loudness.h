// Loudness and peak measurement as broadcast meters do it: integrated loudness with K-weighting
// and the two-stage gate (absolute -70 LUFS, relative -10 LU over 400 ms blocks in 100 ms steps),
// and true peak from a four-times oversampled signal. Measures only; changes nothing.
#pragma once

#include "Buses.h"

#include <vector>

namespace music
{

// In LUFS; -inf for silence.
double IntegratedLoudness(const StereoBuffer& mix);

// The highest absolute value of either channel, oversampled four times, as a linear factor.
double TruePeak(const StereoBuffer& mix);

// Per frame n: the highest absolute value of either channel between frames n and n + 1,
// oversampled. Where the interpolation provably cannot reach `floor`, only the sample itself is
// looked at (a limiter needs exact values only near its ceiling, and this keeps it fast).
std::vector<float> PeakEnvelope(const StereoBuffer& mix, float floor);

double GainToDb(double gain);

} // namespace music
