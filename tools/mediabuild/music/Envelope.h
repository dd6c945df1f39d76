// Amplitude envelopes as functions of time, for offline rendering: a note knows its whole length
// in advance, so no per-voice state machine is needed. Times are in seconds.
#pragma once

namespace music
{

struct Adsr
{
    float attack;
    float decay;
    float sustain; // level, 0 to 1
    float release;

    // Level at time t after the note started, for a note held for `held` seconds.
    float At(double t, double held) const;
    // How long the note sounds in total, release included.
    double Length(double held) const { return held + release; }
};

// exp(-t / tau): the decay of plucked, struck and drum sounds.
float Decay(double t, double tau);

// The same decay sample by sample, by multiplication instead of an exponential per sample.
class DecayCurve
{
public:
    explicit DecayCurve(double tau);
    // The value at the current sample, then one sample on.
    float Next()
    {
        double out = value;
        value *= factor;
        return float(out);
    }

private:
    double value = 1.0;
    double factor;
};

} // namespace music
