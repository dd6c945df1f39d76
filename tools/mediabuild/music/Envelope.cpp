#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace music
{

// Level while the key is down; attack is linear, decay exponential-looking (squared) so pads
// settle without a corner.
static float HeldLevel(const Adsr& env, double t)
{
    if (t < env.attack)
        return float(t / env.attack);
    double d = t - env.attack;
    if (d < env.decay)
    {
        double x = 1.0 - d / env.decay;
        return float(env.sustain + (1.0 - env.sustain) * x * x);
    }
    return env.sustain;
}

float Adsr::At(double t, double held) const
{
    if (t < 0.0)
        return 0.0f;
    if (t < held)
        return HeldLevel(*this, t);
    double r = t - held;
    if (r >= release)
        return 0.0f;
    double x = 1.0 - r / release;
    return HeldLevel(*this, held) * float(x * x);
}

float Decay(double t, double tau)
{
    return t < 0.0 ? 0.0f : float(std::exp(-t / tau));
}

DecayCurve::DecayCurve(double tau) : factor(std::exp(-1.0 / (tau * 44100.0))) {}

} // namespace music
