/*
 * Expands every section's tracks into NoteEvents. Each track lays its pattern's steps from the
 * section's start row, one every rowsPerStep rows, cycling through the steps until the section
 * ends. ReadStep turns each sounding step into pitches from the chord at its row. A following "_"
 * lengthens the note, and the event is stamped with time, velocity, filter cutoff and a seed.
 * Events come out grouped by section and then by track, not sorted by start time.
 */
#include "Sequencer.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace music
{

namespace
{

struct Step
{
    std::vector<int> pitches; // empty for a rest
    float velocity = 0.8f;
};

float VelocityOfHit(char c)
{
    return c == 'X' ? 1.0f : c == 'o' ? 0.45f : 0.8f;
}

// Splits a trailing accent or ghost mark off a pitched step.
float TakeVelocityMark(std::string& token)
{
    // The marks give the same velocities as the 'X' accent and 'o' ghost hits.
    if (!token.empty() && (token.back() == '!' || token.back() == '?'))
    {
        float velocity = token.back() == '!' ? 1.0f : 0.45f;
        token.pop_back();
        return velocity;
    }
    return 0.8f;
}

int ChordTone(const std::vector<int>& chord, const std::string& token, const std::string& where)
{
    size_t digits = 0;
    while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits])))
        ++digits;
    int octaves = 0;
    for (size_t i = digits; i < token.size(); ++i)
    {
        if (token[i] != '+' && token[i] != '-')
            throw std::runtime_error(where + ": bad step '" + token + "'");
        octaves += token[i] == '+' ? 1 : -1;
    }
    // Only called for tokens that start with a digit, so std::stoi always has digits to read.
    int index = std::stoi(token.substr(0, digits));
    int size = int(chord.size());
    // Indices past the last tone wrap into higher octaves. Example: chord {50, 53, 57} and "4+"
    // give 53 + 12 * (1 + 1) = 77, and "0-" gives 50 - 12 = 38.
    return chord[index % size] + 12 * (index / size + octaves);
}

Step ReadStep(std::string token, Instrument instrument, const std::vector<int>* chord,
              const std::string& where)
{
    Step step;
    if (token == "x" || token == "X" || token == "o")
    {
        step.velocity = VelocityOfHit(token[0]);
        if (!IsPitched(instrument))
            step.pitches = {0};
        else if (chord && PlaysWholeChord(instrument))
            step.pitches = *chord;
        else if (chord)
            step.pitches = {chord->front()};
        else
            throw std::runtime_error(where + ": a pitched hit needs chords in the section");
        return step;
    }
    // The mark is stripped first, so "D3!" parses as D3 with velocity 1.
    step.velocity = TakeVelocityMark(token);
    int midi;
    // Note names are tried first. A token that starts with a digit can never be a note name,
    // because a note name must start with a letter from A to G.
    if (ParseNoteName(token, midi))
        step.pitches = {midi};
    else if (!token.empty() && std::isdigit(static_cast<unsigned char>(token[0])))
    {
        if (!chord)
            throw std::runtime_error(where + ": chord tone '" + token + "' in a section without chords");
        step.pitches = {ChordTone(*chord, token, where)};
    }
    else
        throw std::runtime_error(where + ": bad step '" + token + "'");
    return step;
}

bool IsRestOrHold(const std::string& token)
{
    return token == "." || token == "_";
}

const std::vector<int>* ChordAt(const Score& score, const Section& section, int row)
{
    if (section.chords.empty())
        return nullptr;
    // Example: a section starting at row 64 with 32 rows per chord maps row 130 to chord (66 / 32)
    // = 2, modulo the number of chords. The parser has already checked the names, so at() finds
    // them.
    size_t index = size_t((row - section.startRow) / section.rowsPerChord) % section.chords.size();
    return &score.chords.at(section.chords[index]);
}

double CutoffAt(const Section& section, Instrument instrument, double progress)
{
    for (const FilterRamp& ramp : section.filters)
    {
        if (ramp.instrument == instrument)
            return ramp.fromHz * std::pow(ramp.toHz / ramp.fromHz, progress);
    }
    return 0.0;
}

void ExpandTrack(const Score& score, size_t sectionIndex, size_t trackIndex, std::vector<NoteEvent>& notes)
{
    const Section& section = score.sections[sectionIndex];
    const Track& track = section.tracks[trackIndex];
    const Pattern& pattern = score.patterns.at(track.pattern);
    const int end = score.SectionEnd(sectionIndex);
    const size_t count = pattern.steps.size();
    const std::string where = "section '" + section.name + "', pattern '" + track.pattern + "'";
    // The loop ends on the row test alone. Finish guarantees that count is nonzero for the modulo
    // below.
    for (size_t s = 0;; ++s)
    {
        const int row = section.startRow + int(s) * pattern.rowsPerStep;
        if (row >= end)
            break;
        const std::string& token = pattern.steps[s % count];
        // A hold at the start of a section, or one after a rest, plays nothing. "_" only lengthens
        // the step it follows.
        if (IsRestOrHold(token))
            continue;
        int heldSteps = 1;
        // Counts the holds that follow, wrapping around the pattern, but stops at the section's
        // end. Example: "x _ _ ." at 2 rows per step gives 3 steps, which is 6 rows.
        while (pattern.steps[(s + heldSteps) % count] == "_" && row + heldSteps * pattern.rowsPerStep < end)
            ++heldSteps;
        Step step = ReadStep(token, track.instrument, ChordAt(score, section, row), where);
        // The fraction of the section that has passed at the note's start, in [0, 1).
        double progress = double(row - section.startRow) / double(end - section.startRow);
        std::vector<double> pitches;
        for (int pitch : step.pitches)
            pitches.push_back(pitch + track.transpose);
        // Combines the section, track and step indices so each note gets its own noise that
        // repeats on every render. The arithmetic wraps in size_t and is cut to 32 bits.
        uint32_t seed = uint32_t(sectionIndex * 7919u + trackIndex * 104729u + s * 2654435761u);
        notes.push_back({track.instrument, row * score.SecondsPerRow(),
                         heldSteps * pattern.rowsPerStep * score.SecondsPerRow(), pitches,
                         step.velocity * track.gain, CutoffAt(section, track.instrument, progress), seed});
    }
}

} // namespace

std::vector<NoteEvent> ExpandScore(const Score& score)
{
    std::vector<NoteEvent> notes;
    for (size_t section = 0; section < score.sections.size(); ++section)
    {
        for (size_t track = 0; track < score.sections[section].tracks.size(); ++track)
            ExpandTrack(score, section, track, notes);
    }
    return notes;
}

} // namespace music
