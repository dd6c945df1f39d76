// Filters: a state-variable filter (trapezoidal, stable under fast cutoff changes, so envelopes
// may sweep it every sample), a one-pole low-pass for damping, and a biquad for fixed EQ curves.
#pragma once

namespace music
{

struct SvfOutputs
{
    float low;
    float band;
    float high;
};

class StateVariableFilter
{
public:
    // q: resonance; 0.707 is flat, higher rings. Setting costs a tangent: voices that sweep the
    // cutoff call it every few samples, not every sample.
    void Set(double cutoffHz, double q);
    SvfOutputs Process(float in);

private:
    double a1 = 0.0, a2 = 0.0, a3 = 0.0, k = 1.0;
    double ic1 = 0.0;
    double ic2 = 0.0;
};

// How often the voices update a swept filter, in samples.
constexpr unsigned kControlInterval = 16;

class OnePoleLowpass
{
public:
    void SetCutoff(double hz);
    float Process(float in);

private:
    float coefficient = 1.0f;
    float state = 0.0f;
};

// Direct form I biquad with normalised coefficients (a0 = 1).
class Biquad
{
public:
    Biquad(double b0, double b1, double b2, double a1, double a2) : b0(b0), b1(b1), b2(b2), a1(a1), a2(a2) {}
    static Biquad Highpass(double hz, double q);
    double Process(double in);

private:
    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

} // namespace music
