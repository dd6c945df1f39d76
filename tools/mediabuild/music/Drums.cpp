#include "Drums.h"

#include "Envelope.h"
#include "Filter.h"
#include "Oscillators.h"

#include <algorithm>
#include <cmath>

namespace music
{

size_t FrameOf(double seconds)
{
    return size_t(std::llround(seconds * kSampleRate));
}

// A sine whose pitch falls from a knock into a low thump, with a click of noise on top so the
// kick still reads on small speakers; tanh rounds it off instead of letting it clip.
void RenderKick(const NoteEvent& note, Buses& buses)
{
    const size_t first = FrameOf(note.start);
    const size_t frames = FrameOf(0.45);
    Phase phase;
    Noise noise(note.seed);
    DecayCurve sweep(0.028), level(0.2), clickLevel(0.002);
    for (size_t i = 0; i < frames; ++i)
    {
        double t = i / kSampleRate;
        double hz = 46.0 + 130.0 * sweep.Next();
        float body = SineStep(phase, hz) * level.Next() * std::min(1.0f, float(t / 0.0015));
        float click = 0.25f * noise.Next() * clickLevel.Next();
        float s = std::tanh(1.6f * (body + click)) * note.velocity * 0.9f;
        buses.Write(first + i, s, s, {0.0f, 0.02f, 0.0f});
    }
}

void RenderSnare(const NoteEvent& note, Buses& buses)
{
    const size_t first = FrameOf(note.start);
    const size_t frames = FrameOf(0.4);
    Phase phase;
    Noise noise(note.seed);
    StateVariableFilter band;
    band.Set(2200.0, 0.6);
    DecayCurve sweep(0.01), toneLevel(0.05), rattleLevel(0.11);
    for (size_t i = 0; i < frames; ++i)
    {
        float tone = SineStep(phase, 185.0 + 40.0 * sweep.Next()) * toneLevel.Next();
        SvfOutputs n = band.Process(noise.Next());
        float rattle = (n.band + 0.3f * n.high) * rattleLevel.Next();
        float s = (0.55f * tone + 0.8f * rattle) * note.velocity * 0.7f;
        buses.Write(first + i, s, s, {0.0f, 0.22f, 0.0f});
    }
}

void RenderHat(const NoteEvent& note, Buses& buses, bool open)
{
    const size_t first = FrameOf(note.start);
    const double tau = open ? 0.16 : 0.028;
    const size_t frames = FrameOf(tau * 6.0);
    Noise noise(note.seed);
    StateVariableFilter high;
    high.Set(7800.0, 0.8);
    // The top octave only adds hiss, and the MP3 would cut it anyway.
    OnePoleLowpass soften;
    soften.SetCutoff(11000.0);
    DecayCurve level(tau);
    for (size_t i = 0; i < frames; ++i)
    {
        float s = soften.Process(high.Process(noise.Next()).high) * level.Next() * note.velocity * 0.3f;
        buses.Write(first + i, s, s, {0.3f, 0.08f, 0.0f});
    }
}

} // namespace music
