/*
 * Reads the score text into a Score. ParseScore hands each line, numbered from 1, to a Parser,
 * which dispatches on the first word, and Finish checks the whole result once all lines are read.
 * Tempo, length, fade, chord and pattern lines are global, and any other keyword is treated as a
 * statement of the most recent section. The parser keeps a pointer to the last pattern so that '|'
 * lines can append steps, and a section line clears it. Every error throws with the source name
 * and the line being read.
 */
#include "Score.h"

#include <sstream>
#include <stdexcept>

namespace music
{

int Score::SectionEnd(size_t index) const
{
    // Example: sections starting at rows 0 and 64 with length 256 give SectionEnd(0) = 64 and
    // SectionEnd(1) = 256.
    return index + 1 < sections.size() ? sections[index + 1].startRow : lengthRows;
}

bool ParseNoteName(const std::string& text, int& midiNote)
{
    // Semitones above C for each letter, indexed by the letter minus 'A'.
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        return false;
    int semitone = kSemitones[text[0] - 'A'];
    size_t pos = 1;
    if (text[pos] == '#' || text[pos] == 'b')
        semitone += text[pos++] == '#' ? 1 : -1;
    // Exactly one octave digit must follow the optional accidental, so only octaves 0 to 9 parse.
    // "C#" fails on the length test before its missing digit is read.
    if (pos + 1 != text.size() || text[pos] < '0' || text[pos] > '9')
        return false;
    // Octave 4 starts at 12 * 5, so "C4" gives 60. "Bb2" gives 12 * 3 + 11 - 1 = 46.
    midiNote = 12 * (text[pos] - '0' + 1) + semitone;
    return true;
}

namespace
{

class Parser
{
public:
    explicit Parser(std::string sourceName) : sourceName(std::move(sourceName)) {}

    void Line(const std::string& line, int number)
    {
        lineNumber = number;
        std::istringstream words(line.substr(0, line.find('#')));
        std::string keyword;
        // A blank line, or one holding only a comment, has no keyword and is skipped.
        if (!(words >> keyword))
            return;
        if (keyword == "tempo")
            score.tempo = Number<double>(words);
        else if (keyword == "length")
            score.lengthRows = Number<int>(words);
        else if (keyword == "fade")
        {
            score.fadeFromRow = Number<int>(words);
            score.fadeToRow = Number<int>(words);
        }
        else if (keyword == "chord")
            Chord(words);
        else if (keyword == "pattern")
            PatternLine(words);
        else if (keyword == "section")
            SectionLine(words);
        else if (keyword == "|")
            ContinuePattern(words);
        else
            SectionStatement(keyword, words);
        // Chord, pattern and '|' lines consume every word, so this only catches surplus arguments
        // of fixed-length statements such as "tempo 120 7".
        std::string extra;
        if (words >> extra)
            Fail("unexpected '" + extra + "'");
    }

    Score Finish()
    {
        // Empty patterns are checked only here, because later '|' lines may still add steps.
        for (const auto& [name, pattern] : score.patterns)
        {
            if (pattern.steps.empty())
                Fail("pattern '" + name + "' has no steps");
        }
        if (score.sections.empty())
            Fail("no sections");
        // This keeps the last section at least one row long; the earlier sections are already
        // nonempty because their starts strictly increase.
        if (score.lengthRows <= score.sections.back().startRow)
            Fail("length must lie after the last section's start");
        // Moving out leaves the parser's score empty, so Finish is meant to be called once.
        return std::move(score);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        // Finish has no line of its own, so its errors report the last line read.
        throw std::runtime_error(sourceName + ":" + std::to_string(lineNumber) + ": " + what);
    }

    template <typename T> T Number(std::istream& words)
    {
        T value;
        if (!(words >> value))
            Fail("number expected");
        return value;
    }

    std::string Word(std::istream& words)
    {
        std::string word;
        if (!(words >> word))
            Fail("name expected");
        return word;
    }

    Instrument InstrumentWord(std::istream& words)
    {
        std::string name = Word(words);
        Instrument instrument;
        if (!ParseInstrument(name, instrument))
            Fail("unknown instrument '" + name + "'");
        return instrument;
    }

    void Chord(std::istream& words)
    {
        std::string name = Word(words);
        // operator[] reuses an existing entry, so a second chord line with the same name appends
        // its notes to the first.
        std::vector<int>& notes = score.chords[name];
        for (std::string note; words >> note;)
        {
            int midi;
            if (!ParseNoteName(note, midi))
                Fail("bad note '" + note + "'");
            notes.push_back(midi);
        }
        if (notes.empty())
            Fail("chord '" + name + "' has no notes");
    }

    void PatternLine(std::istream& words)
    {
        std::string name = Word(words);
        Pattern pattern;
        pattern.rowsPerStep = Number<int>(words);
        if (pattern.rowsPerStep <= 0)
            Fail("rows per step must be positive");
        // A repeated pattern name replaces the earlier pattern. The pointer into the std::map
        // stays valid when other patterns are inserted later.
        lastPattern = &(score.patterns[name] = pattern);
        ContinuePattern(words);
    }

    void ContinuePattern(std::istream& words)
    {
        if (!lastPattern)
            Fail("'|' continues a pattern, but none came before");
        for (std::string step; words >> step;)
        {
            // A lone "|" is a bar line and adds no step.
            if (step != "|")
                lastPattern->steps.push_back(step);
        }
    }

    void SectionLine(std::istream& words)
    {
        // After a section line, a '|' line has no pattern to continue and fails.
        lastPattern = nullptr;
        Section section;
        section.startRow = Number<int>(words);
        section.name = Word(words);
        // Start rows must strictly increase, which SectionEnd and the sequencer rely on.
        if (!score.sections.empty() && section.startRow <= score.sections.back().startRow)
            Fail("sections must start in increasing rows");
        score.sections.push_back(section);
    }

    void SectionStatement(const std::string& keyword, std::istream& words)
    {
        if (score.sections.empty())
            Fail("'" + keyword + "' outside a section");
        // Every section statement applies to the latest section.
        Section& section = score.sections.back();
        if (keyword == "chords")
        {
            section.rowsPerChord = Number<int>(words);
            if (section.rowsPerChord <= 0)
                Fail("rows per chord must be positive");
            for (std::string name; words >> name;)
            {
                if (!score.chords.count(name))
                    Fail("unknown chord '" + name + "'");
                section.chords.push_back(name);
            }
        }
        else if (keyword == "play")
        {
            // A braced initialiser evaluates left to right, so the instrument word is read before
            // the pattern name.
            Track track{InstrumentWord(words), Word(words), 0.0f, 0};
            if (!score.patterns.count(track.pattern))
                Fail("unknown pattern '" + track.pattern + "'");
            track.gain = Number<float>(words);
            // Skips trailing spaces, including those left before a stripped comment, so eof shows
            // whether a transpose follows.
            words >> std::ws;
            if (!words.eof())
                track.transpose = Number<int>(words);
            section.tracks.push_back(track);
        }
        else if (keyword == "filter")
        {
            FilterRamp ramp{InstrumentWord(words), 0.0, 0.0};
            ramp.fromHz = Number<double>(words);
            ramp.toHz = Number<double>(words);
            section.filters.push_back(ramp);
        }
        else
            Fail("unknown statement '" + keyword + "'");
    }

    std::string sourceName;
    int lineNumber = 0;
    // Points into score.patterns; it is null until the first pattern line and again after each
    // section line.
    Pattern* lastPattern = nullptr;
    Score score;
};

} // namespace

Score ParseScore(std::istream& text, const std::string& sourceName)
{
    Parser parser(sourceName);
    std::string line;
    // Numbers start at 1 so error messages match the line numbers shown in an editor.
    for (int number = 1; std::getline(text, line); ++number)
        parser.Line(line, number);
    return parser.Finish();
}

} // namespace music
