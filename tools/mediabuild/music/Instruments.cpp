/*
 * Renders each note through one table pairing score names, enum values and render functions, which
 * both parsing and dispatch search. Every voice computes its start frame and length from the note,
 * steps its oscillators, envelopes and filters frame by frame, and writes each frame with
 * Buses::Write. Randomness comes from Noise seeded with note.seed, so a score renders the same
 * each time. Swept filters are retuned only every kControlInterval frames.
 */
#include "Instruments.h"

#include "Drums.h"
#include "Envelope.h"
#include "Filter.h"
#include "Oscillators.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace music
{

// A cutoff of zero or below means the score gave none, so the voice's default applies.
static double CutoffOr(const NoteEvent& note, double fallback)
{
    return note.cutoff > 0.0 ? note.cutoff : fallback;
}

// Per chord tone, three detuned saws spread across the stereo field; the chord shares one
// envelope and one low-pass with a slow wobble per side: the wide, murky wash under everything.
static void RenderPad(const NoteEvent& note, Buses& buses)
{
    struct Tone
    {
        Phase low, mid, high;
        double hz;
    };
    const Adsr env{1.4f, 1.5f, 0.75f, 2.6f};
    const double cutoff = CutoffOr(note, 1200.0);
    const size_t first = FrameOf(note.start);
    // Rendering runs through the release, so a 2 s note lasts 4.6 s.
    const size_t frames = FrameOf(env.Length(note.length));
    // A ratio of 0.11 semitone, about 1.0064, taken down on the left saw and up on the right.
    const double detune = std::pow(2.0, 0.11 / 12.0);
    Noise noise(note.seed);
    std::vector<Tone> tones;
    // Random start phases keep the tones of a chord from adding in step.
    for (double pitch : note.pitches)
        tones.push_back(
            {Phase(noise.Uniform()), Phase(noise.Uniform()), Phase(noise.Uniform()), MidiToHz(pitch)});
    const double wobblePhase = noise.Uniform() * 2.0 * kPi;
    StateVariableFilter left, right;
    for (size_t i = 0; i < frames; ++i)
    {
        double t = i / kSampleRate;
        if (i % kControlInterval == 0)
        {
            // Swings ±30% at 0.13 Hz, so the default 1200 Hz moves between 840 and 1560 Hz.
            double wobble = cutoff * (1.0 + 0.3 * std::sin(2.0 * kPi * 0.13 * t + wobblePhase));
            left.Set(wobble, 0.9);
            right.Set(wobble, 0.9);
        }
        float l = 0.0f, r = 0.0f;
        for (Tone& tone : tones)
        {
            float centre = 0.6f * SawStep(tone.mid, tone.hz);
            l += SawStep(tone.low, tone.hz / detune) + centre;
            r += SawStep(tone.high, tone.hz * detune) + centre;
        }
        float level = env.At(t, note.length) * note.velocity * 0.16f;
        buses.Write(first + i, left.Process(l).low * level, right.Process(r).low * level,
                    {0.0f, 0.55f, 0.0f, true});
    }
}

// Sine sub under a saw whose filter snaps shut after each note: round, but it speaks.
static void RenderBass(const NoteEvent& note, Buses& buses)
{
    const Adsr env{0.004f, 0.25f, 0.65f, 0.07f};
    const double hz = MidiToHz(note.Pitch());
    const double sweep = CutoffOr(note, 900.0);
    const size_t first = FrameOf(note.start);
    const size_t frames = FrameOf(env.Length(note.length));
    Phase sub, saw;
    StateVariableFilter filter;
    for (size_t i = 0; i < frames; ++i)
    {
        double t = i / kSampleRate;
        float s = SineStep(sub, hz);
        if (i % kControlInterval == 0)
            filter.Set(140.0 + sweep * Decay(t, 0.14), 1.3);
        // The saw is 0.3% sharp of the sub, so the two beat slowly against each other.
        float edge = filter.Process(SawStep(saw, hz * 1.003)).low;
        float out =
            std::tanh(1.2f * (0.85f * s + 0.45f * edge)) * env.At(t, note.length) * note.velocity * 0.5f;
        buses.Write(first + i, out, out, {0.0f, 0.03f, 0.0f, true});
    }
}

// A pulse pluck, alternating left and right, feeding the echo: the sparkle over the chords.
static void RenderArp(const NoteEvent& note, Buses& buses)
{
    const Adsr env{0.002f, 0.3f, 0.0f, 0.05f};
    const double hz = MidiToHz(note.Pitch());
    const double cutoff = CutoffOr(note, 2500.0);
    const size_t first = FrameOf(note.start);
    // Notes shorter than 0.3 s are treated as held for 0.3 s, the same value the envelope uses
    // below, so short plucks keep their decay.
    const size_t frames = FrameOf(env.Length(std::max(note.length, 0.3)));
    Phase phase;
    StateVariableFilter filter;
    // The lowest bit of the seed picks the side.
    const float pan = (note.seed & 1) ? 0.35f : -0.35f;
    for (size_t i = 0; i < frames; ++i)
    {
        double t = i / kSampleRate;
        float raw = PulseStep(phase, hz, 0.32);
        if (i % kControlInterval == 0)
            filter.Set(cutoff * (0.25 + 0.75 * Decay(t, 0.07)), 1.8);
        float s = filter.Process(raw).low;
        float out = s * env.At(t, std::max(note.length, 0.3)) * note.velocity * 0.2f;
        buses.Write(first + i, out, out, {pan, 0.3f, 0.4f, true});
    }
}

// Two-operator FM with a decaying index: a glassy ping like a sonar, ringing for seconds.
static void RenderBell(const NoteEvent& note, Buses& buses)
{
    const double hz = MidiToHz(note.Pitch());
    const size_t first = FrameOf(note.start);
    // The bell rings 3.2 s past the note; negative lengths count as zero.
    const size_t frames = FrameOf(std::max(note.length, 0.0) + 3.2);
    Phase carrier, modulator;
    const float pan = (note.seed & 1) ? 0.2f : -0.2f;
    // Time constants are 0.2 s for the modulation index and 0.9 s for the level; after 3.2 s the
    // level is about 0.03.
    DecayCurve brightness(0.2), level(0.9);
    for (size_t i = 0; i < frames; ++i)
    {
        double t = i / kSampleRate;
        // The index falls from 1.75 towards 0.15, so the ping starts bright and settles near a
        // sine.
        double index = 1.6 * brightness.Next() + 0.15;
        double m = SineOfCycles(modulator.value) * index;
        modulator.Advance(hz * 3.0);
        // The modulator output is in radians; dividing by 2π turns it into cycles to add to the
        // carrier phase.
        double c = SineOfCycles(carrier.value + m / (2.0 * kPi));
        carrier.Advance(hz);
        float attack = std::min(1.0f, float(t / 0.003));
        float out = float(c) * attack * level.Next() * note.velocity * 0.22f;
        buses.Write(first + i, out, out, {pan, 0.5f, 0.45f});
    }
}

// A little cluster of rising blips: air escaping towards the surface.
static void RenderBubbles(const NoteEvent& note, Buses& buses)
{
    Noise noise(note.seed);
    double start = note.start;
    for (int k = 0; k < 3; ++k)
    {
        // Each blip sits up to an octave above the note's pitch.
        const double hz = MidiToHz(note.Pitch() + 12.0 * noise.Uniform());
        const float pan = noise.Next() * 0.7f;
        const size_t first = FrameOf(start);
        const size_t frames = FrameOf(0.09);
        Phase phase;
        for (size_t i = 0; i < frames; ++i)
        {
            double t = i / kSampleRate;
            float attack = std::min(1.0f, float(t / 0.001));
            // The pitch rises with time: by the blip's end at 0.09 s it is 3.7 times its starting
            // frequency.
            float out =
                SineStep(phase, hz * (1.0 + 30.0 * t)) * attack * Decay(t, 0.022) * note.velocity * 0.2f;
            buses.Write(first + i, out, out, {pan, 0.45f, 0.3f});
        }
        // Blips start 30 to 90 ms apart, so successive 90 ms blips can overlap.
        start += 0.03 + 0.06 * noise.Uniform();
    }
}

// Noise through a band-pass that climbs for as long as the note is held: a rising surge.
static void RenderSwell(const NoteEvent& note, Buses& buses)
{
    const size_t first = FrameOf(note.start);
    // At least 0.1 s, which also keeps t / held below from dividing by zero.
    const double held = std::max(note.length, 0.1);
    const size_t frames = FrameOf(held + 0.4);
    // The right channel's seed is the note seed xored with a constant, so the two sides get
    // different noise.
    Noise noiseL(note.seed), noiseR(note.seed ^ 0x5bd1e995u);
    StateVariableFilter left, right;
    for (size_t i = 0; i < frames; ++i)
    {
        double t = i / kSampleRate;
        double x = std::min(t / held, 1.0);
        // The band centre climbs from 200 Hz at the start to 6000 Hz once the note has been held
        // fully.
        double hz = 200.0 * std::pow(30.0, x);
        // Grows as the square of progress, then, after the hold, fades with a 0.08 s time constant
        // over the 0.4 s tail.
        float level = float(x * x) * (t > held ? Decay(t - held, 0.08) : 1.0f) * note.velocity * 0.3f;
        if (i % kControlInterval == 0)
        {
            left.Set(hz, 2.0);
            right.Set(hz, 2.0);
        }
        float l = left.Process(noiseL.Next()).band * level;
        float r = right.Process(noiseR.Next()).band * level;
        buses.Write(first + i, l, r, {0.0f, 0.5f, 0.0f});
    }
}

// These adapt RenderHat to the table's function signature, with the flag choosing the open hat.
static void RenderClosedHat(const NoteEvent& note, Buses& buses)
{
    RenderHat(note, buses, false);
}

static void RenderOpenHat(const NoteEvent& note, Buses& buses)
{
    RenderHat(note, buses, true);
}

namespace
{

// Every instrument once: its name in the score and its voice.
struct InstrumentEntry
{
    const char* name;
    Instrument instrument;
    void (*render)(const NoteEvent&, Buses&);
};

// Names are matched exactly, so the score must spell them as written here.
const InstrumentEntry kInstruments[] = {
    {"pad", Instrument::Pad, RenderPad},           {"bass", Instrument::Bass, RenderBass},
    {"arp", Instrument::Arp, RenderArp},           {"bell", Instrument::Bell, RenderBell},
    {"bubble", Instrument::Bubble, RenderBubbles}, {"swell", Instrument::Swell, RenderSwell},
    {"kick", Instrument::Kick, RenderKick},        {"snare", Instrument::Snare, RenderSnare},
    {"hat", Instrument::Hat, RenderClosedHat},     {"openhat", Instrument::OpenHat, RenderOpenHat},
};

} // namespace

// An instrument missing from the table renders nothing.
void RenderNote(const NoteEvent& note, Buses& buses)
{
    for (const InstrumentEntry& entry : kInstruments)
    {
        if (entry.instrument == note.instrument)
            return entry.render(note, buses);
    }
}

bool ParseInstrument(const std::string& name, Instrument& out)
{
    for (const InstrumentEntry& entry : kInstruments)
    {
        if (name == entry.name)
        {
            // out is written only on a match; on failure the caller's value is left alone.
            out = entry.instrument;
            return true;
        }
    }
    return false;
}

bool IsPitched(Instrument instrument)
{
    // Relies on the enum's declaration order: everything declared up to and including Swell counts
    // as pitched.
    return instrument <= Instrument::Swell;
}

bool PlaysWholeChord(Instrument instrument)
{
    // Only the pad renders every pitch of a note; the other voices use note.Pitch().
    return instrument == Instrument::Pad;
}

} // namespace music
