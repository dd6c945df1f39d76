// One note of one instrument, as the sequencer hands it to the voices: when, how long, which
// pitch, how loud, and the filter cutoff of its section.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music
{

enum class Instrument
{
    Pad,
    Bass,
    Arp,
    Bell,
    Bubble,
    Swell,
    Kick,
    Snare,
    Hat,
    OpenHat,
};

// Parses an instrument name of the score ("pad", "kick", ...); false when unknown.
bool ParseInstrument(const std::string& name, Instrument& out);
// True for instruments whose notes take their pitch from the token (the others ignore pitch).
bool IsPitched(Instrument instrument);
// True for instruments that sound every tone of the chord at once.
bool PlaysWholeChord(Instrument instrument);

struct NoteEvent
{
    Instrument instrument;
    double start;                // seconds
    double length;               // seconds the note is held
    std::vector<double> pitches; // MIDI note numbers: one, or the whole chord for the pad
    float velocity;              // 0 to 1, already including the track's gain
    double cutoff;               // Hz, the section's filter setting for this instrument (0: the voice's own)
    uint32_t seed;               // for the noise of this note

    double Pitch() const { return pitches.front(); }
};

} // namespace music
