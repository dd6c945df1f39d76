// The score as read from its text file: chords, step patterns and the sections that combine
// them. Parsing only; turning it into notes is the sequencer's job.
//
// The text format, one statement per line, '#' starts a comment:
//   tempo <beats per minute>          one beat is 8 rows
//   length <rows>                     how much to render, the tail included
//   fade <from row> <to row>          the master fades to silence between these rows
//   chord <name> <note>...            notes like D3, Bb2, F#4, lowest first
//   pattern <name> <rows per step> <step>...
//   | <step>...                       more steps of the pattern above; a lone "|" between steps
//                                     is only a bar line for the reader
//   section <start row> <name>        the statements below belong to it, until the next section
//     chords <rows per chord> <chord>...     cycled from the section's start
//     play <instrument> <pattern> <gain> [<transpose in semitones>]
//     filter <instrument> <from Hz> <to Hz>  cutoff across the section
//
// Steps: "." rest, "_" hold the previous note one more step, "x"/"X"/"o" a hit (normal, accent,
// ghost; a pitched instrument plays the chord's lowest tone, the pad the whole chord), a digit
// n the chord's n-th tone (counting on into higher octaves past its last tone) with "+"/"-" an
// octave up/down, or a note name. A pitched step may end in "!" (accent) or "?" (ghost).
#pragma once

#include "Voice.h"

#include <istream>
#include <map>
#include <string>
#include <vector>

namespace music
{

struct Pattern
{
    int rowsPerStep = 1;
    std::vector<std::string> steps;
};

struct Track
{
    Instrument instrument;
    std::string pattern;
    float gain;
    int transpose;
};

struct FilterRamp
{
    Instrument instrument;
    double fromHz;
    double toHz;
};

struct Section
{
    int startRow = 0;
    std::string name;
    int rowsPerChord = 32;
    std::vector<std::string> chords;
    std::vector<Track> tracks;
    std::vector<FilterRamp> filters;
};

struct Score
{
    double tempo = 160.0;
    int lengthRows = 0;
    int fadeFromRow = 0;
    int fadeToRow = 0;
    std::map<std::string, std::vector<int>> chords;
    std::map<std::string, Pattern> patterns;
    std::vector<Section> sections;

    double SecondsPerRow() const { return 60.0 / (tempo * 8.0); }
    // The row where section `index` ends: the next section's start, or the score's length.
    int SectionEnd(size_t index) const;
};

// Throws std::runtime_error naming `sourceName` and the line for anything it does not understand,
// and for references to chords or patterns that are not defined.
Score ParseScore(std::istream& text, const std::string& sourceName);

// "C4" = 60, "Bb2" = 46, "F#3" = 54; false when `text` is not a note name.
bool ParseNoteName(const std::string& text, int& midiNote);

} // namespace music
