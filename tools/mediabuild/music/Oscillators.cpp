/*
 * Pitch and gain conversions, a table-based sine, band-limited saw and pulse steps that read and
 * advance a Phase, and a xorshift noise source.
 */
#include "Oscillators.h"

#include <cmath>

namespace music
{

double MidiToHz(double midiNote)
{
    // MIDI 69 gives 440 Hz and 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

float DbToGain(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

namespace
{

constexpr int kSineTableSize = 4096;

struct SineTable
{
    // One extra entry, sin(2π), lets the lookup read i + 1 without wrapping.
    float values[kSineTableSize + 1];
    SineTable()
    {
        for (int i = 0; i <= kSineTableSize; ++i)
            values[i] = float(std::sin(2.0 * kPi * i / kSineTableSize));
    }
};

const SineTable kSineTable;

} // namespace

float SineOfCycles(double cycles)
{
    long whole = long(cycles);
    // Floors negative phases: -0.25 becomes whole -1, fraction 0.75, table position 3072.
    whole -= cycles < double(whole) ? 1 : 0;
    double x = (cycles - double(whole)) * kSineTableSize;
    int i = int(x);
    float f = float(x - i);
    return kSineTable.values[i] + f * (kSineTable.values[i + 1] - kSineTable.values[i]);
}

// The polyBLEP residual smooths the step of a naive waveform across one sample on each side of
// the discontinuity; without it the high notes alias audibly into the pads.
static double PolyBlep(double t, double dt)
{
    if (t < dt)
    {
        t /= dt;
        // Just after the wrap: -1 at t = 0, rising to 0 at t = dt.
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

float SawStep(Phase& phase, double hz)
{
    double t = phase.value;
    double dt = hz / kSampleRate;
    double out = 2.0 * t - 1.0 - PolyBlep(t, dt);
    phase.Advance(hz);
    return float(out);
}

float PulseStep(Phase& phase, double hz, double width)
{
    double t = phase.value;
    double dt = hz / kSampleRate;
    // Moves the falling edge at t = width to the wrap, so the second residual, subtracted because
    // that edge goes down, smooths it.
    double shifted = t + (1.0 - width);
    shifted -= std::floor(shifted);
    double out = (t < width ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(shifted, dt);
    phase.Advance(hz);
    return float(out);
}

float SineStep(Phase& phase, double hz)
{
    float out = SineOfCycles(phase.value);
    phase.Advance(hz);
    return out;
}

float Noise::Next()
{
    // Maps [0, 1) onto [-1, 1).
    return Uniform() * 2.0f - 1.0f;
}

float Noise::Uniform()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state >> 8) * (1.0f / 16777216.0f);
}

} // namespace music
