// Oscillators and the noise source of the soundtrack synthesizer.
// Band-limited saw and pulse (polyBLEP), sine, and a fixed-seed noise generator, so that the same
// score always renders to the same samples. They do not know about notes or time; callers step them.
#pragma once

#include <cstdint>

namespace music
{

constexpr double kSampleRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;

double MidiToHz(double midiNote);
float DbToGain(float db);

// A phase accumulator in [0, 1) whose step is set per sample, so pitch may glide.
class Phase
{
public:
    explicit Phase(double start = 0.0) : value(start) {}
    // Steps by hz / sample rate; pitches stay far below the sample rate, so one wrap suffices.
    void Advance(double hz)
    {
        value += hz * (1.0 / kSampleRate);
        if (value >= 1.0)
            value -= 1.0;
    }
    double value;
};

// sin(2 pi cycles) from an interpolated table: the voices need millions of these, and the
// table's error (below -140 dB) is far under what the MP3 keeps.
float SineOfCycles(double cycles);

// Each returns the sample at the current phase and then advances it by hz.
float SawStep(Phase& phase, double hz);
float PulseStep(Phase& phase, double hz, double width);
float SineStep(Phase& phase, double hz);

// xorshift32: white noise in [-1, 1), identical on every machine for the same seed.
class Noise
{
public:
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float Next();
    // Uniform in [0, 1), for choosing among variants (bubble pitches, detune).
    float Uniform();

private:
    uint32_t state;
};

} // namespace music
