/*
 * Three filters at kSampleRate, each keeping its own history, so one instance serves one channel:
 * a trapezoidal state-variable filter, a one-pole smoother and a fixed biquad.
 */
#include "Filter.h"

#include "Oscillators.h"

#include <algorithm>
#include <cmath>

namespace music
{

void StateVariableFilter::Set(double cutoffHz, double q)
{
    // Clamped so the tangent below stays finite; at half the sample rate it would diverge.
    double cutoff = std::clamp(cutoffHz, 10.0, kSampleRate * 0.45);
    double g = std::tan(kPi * cutoff / kSampleRate);
    // Damping from resonance: q 0.707 gives k of about 1.41.
    k = 1.0 / q;
    a1 = 1.0 / (1.0 + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

SvfOutputs StateVariableFilter::Process(float in)
{
    double v3 = in - ic2;
    double v1 = a1 * ic1 + a2 * v3;
    double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    return {float(v2), float(v1), float(in - k * v1 - v2)};
}

void OnePoleLowpass::SetCutoff(double hz)
{
    // At hz = kSampleRate / (2π) the coefficient is 1 - e^-1, about 0.63.
    coefficient = float(1.0 - std::exp(-2.0 * kPi * hz / kSampleRate));
}

float OnePoleLowpass::Process(float in)
{
    state += coefficient * (in - state);
    return state;
}

Biquad Biquad::Highpass(double hz, double q)
{
    double w = 2.0 * kPi * hz / kSampleRate;
    double alpha = std::sin(w) / (2.0 * q);
    double cosw = std::cos(w);
    double a0 = 1.0 + alpha;
    return Biquad((1.0 + cosw) / 2.0 / a0, -(1.0 + cosw) / a0, (1.0 + cosw) / 2.0 / a0, -2.0 * cosw / a0,
                  (1.0 - alpha) / a0);
}

double Biquad::Process(double in)
{
    double out = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = out;
    return out;
}

} // namespace music
