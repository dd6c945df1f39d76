// The soundtrack: the built deepwell.mp3 as a listener's player and a loudness meter see it, and
// the synthesizer's parts on small fixtures (score reading, sequencing, metering, limiting).

#include "built_media.h"

#include "Limiter.h"
#include "Loudness.h"
#include "Mixdown.h"
#include "Mp3Codec.h"
#include "Score.h"
#include "Sequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{

const std::string kMusicPath = mediatest::kRunDir + "/deepwell.mp3";
constexpr double kRowsPerSecond = 64.0 / 3.0;

std::string RunCommand(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    return out;
}

double NumberAfter(const std::string& text, const std::string& label)
{
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(label + R"(\s+(-?[0-9.]+|-inf))")))
        throw std::runtime_error("no '" + label + "' in:\n" + text);
    return match[1] == "-inf" ? -INFINITY : std::stod(match[1]);
}

// The whole file decoded by ffmpeg (not by our own decoder), interleaved stereo floats.
const std::vector<float>& DecodedSamples()
{
    static const std::vector<float> samples = []
    {
        std::string raw = RunCommand("ffmpeg -v error -i '" + kMusicPath + "' -f f32le -ac 2 -ar 44100 -");
        std::vector<float> out(raw.size() / sizeof(float));
        std::memcpy(out.data(), raw.data(), out.size() * sizeof(float));
        return out;
    }();
    return samples;
}

double RmsDb(double fromRow, double toRow)
{
    const std::vector<float>& samples = DecodedSamples();
    size_t first = size_t(fromRow / kRowsPerSecond * 44100) * 2;
    size_t last = std::min(samples.size(), size_t(toRow / kRowsPerSecond * 44100) * 2);
    double sum = 0.0;
    for (size_t i = first; i < last; ++i)
        sum += double(samples[i]) * samples[i];
    return 10.0 * std::log10(sum / double(last - first) + 1e-20);
}

TEST(BuiltSoundtrack, LastsPastTheDemosLastRowWithATail)
{
    double seconds = std::stod(
        RunCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + kMusicPath + "'"));
    EXPECT_GE(seconds, 5036 / kRowsPerSecond + 2.0);
    EXPECT_LE(seconds, 5036 / kRowsPerSecond + 15.0);
    EXPECT_NEAR(DecodedSamples().size() / 2 / 44100.0, seconds, 0.1);
}

TEST(BuiltSoundtrack, MeetsTheLoudnessAndTruePeakTargets)
{
    std::string report = RunCommand("ffmpeg -hide_banner -nostats -i '" + kMusicPath +
                                    "' -af ebur128=peak=true -f null - 2>&1");
    std::string summary = report.substr(report.rfind("Summary:"));
    EXPECT_NEAR(NumberAfter(summary, "I:"), -14.0, 1.0) << summary;
    EXPECT_LE(NumberAfter(summary, "Peak:"), -1.0) << summary;
}

TEST(BuiltSoundtrack, NeverClips)
{
    float highest = 0.0f;
    for (float s : DecodedSamples())
        highest = std::max(highest, std::fabs(s));
    EXPECT_LT(highest, 0.95f);
    EXPECT_GT(highest, 0.5f) << "suspiciously quiet";
}

// The music follows the pictures: the drums enter, drop out for the break, come back, and the
// piece ends in silence shortly after the demo's last row.
TEST(BuiltSoundtrack, SectionsRiseAndFallWithTheTimeline)
{
    double descent = RmsDb(40, 540), drums = RmsDb(1060, 1630), peak = RmsDb(2100, 2810);
    double breakdown = RmsDb(2820, 2885), back = RmsDb(2900, 3610), ending = RmsDb(4200, 4800);
    EXPECT_GT(drums, descent + 4.0);
    EXPECT_LT(breakdown, peak - 3.0);
    EXPECT_GT(back, breakdown + 3.0);
    EXPECT_LT(ending, back - 4.0);
    EXPECT_GT(RmsDb(5000, 5036), -60.0) << "still sounding at the last row";
    EXPECT_LT(RmsDb(5110, 5120), -60.0) << "the tail fades to silence";
}

// --- the synthesizer's parts -----------------------------------------------------------------

music::Score Parse(const std::string& text)
{
    std::istringstream in(text);
    return music::ParseScore(in, "test.score");
}

const char* const kFixture = R"(
tempo 160
length 96
chord Am A2 C3 E3
chord F  F2 A2 C3
pattern line 2  0 _ 2 3+ . x
| C4?
pattern beat 8  X o
section 0 one
  chords 8 Am F
  play bass line 0.5 -12
section 16 two
  play kick beat 1
)";

TEST(Score, ReadsChordsPatternsAndSections)
{
    music::Score score = Parse(kFixture);
    EXPECT_EQ(score.chords.at("Am"), (std::vector<int>{45, 48, 52}));
    EXPECT_EQ(score.patterns.at("line").steps.size(), 7u) << "continuation line joins the pattern";
    ASSERT_EQ(score.sections.size(), 2u);
    EXPECT_EQ(score.SectionEnd(0), 16);
    EXPECT_EQ(score.SectionEnd(1), 96);
    EXPECT_EQ(score.sections[0].tracks[0].transpose, -12);
}

TEST(Score, RejectsWhatItCannotReadNamingTheLine)
{
    struct Case
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"chord X H2", "test.score:1: bad note 'H2'"},
        {"pattern p 2 x\nsection 0 a\n  play tuba p 1", "test.score:3: unknown instrument 'tuba'"},
        {"section 0 a\n  chords 32 Nope", "test.score:2: unknown chord 'Nope'"},
        {"section 0 a\n  play pad nothing 1", "test.score:2: unknown pattern 'nothing'"},
        {"| x x", "test.score:1: '|' continues a pattern, but none came before"},
        {"length 64\nsection 32 a\nsection 16 b", "test.score:3: sections must start in increasing rows"},
        {"tempo fast", "test.score:1: number expected"},
        {"chords 32 X", "test.score:1: 'chords' outside a section"},
        {"length 10\nsection 32 a", "length must lie after the last section's start"},
    };
    for (const Case& c : cases)
    {
        try
        {
            Parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << "got '" << error.what() << "' for: " << c.text;
        }
    }
}

TEST(Sequencer, PlacesNotesOnTheRowsOfTheirSection)
{
    std::vector<music::NoteEvent> notes = music::ExpandScore(Parse(kFixture));
    const double row = 60.0 / (160.0 * 8.0);
    struct Expected
    {
        double startRow, lengthRows, pitch;
        float velocity;
    } expected[] = {
        {0, 4, 45 - 12, 0.4f},    // chord tone 0 of Am, held by "_"
        {4, 2, 52 - 12, 0.4f},    // tone 2
        {6, 2, 45 + 12, 0.4f},    // tone 3 wraps to the root an octave up, "+" adds one more
        {10, 2, 41 - 12, 0.4f},   // "x" on a pitched voice: the lowest tone of F (row 10 is past 8)
        {12, 2, 60 - 12, 0.225f}, // a note name, ghosted with "?"
        {14, 2, 41 - 12, 0.4f},   // the pattern starts over and is cut at the section's end
        {16, 8, 0, 1.0f},         // the next section's drums, accented
        {24, 8, 0, 0.45f},
    };
    ASSERT_GE(notes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_NEAR(notes[i].start, expected[i].startRow * row, 1e-9);
        EXPECT_NEAR(notes[i].length, expected[i].lengthRows * row, 1e-9);
        EXPECT_EQ(notes[i].Pitch(), expected[i].pitch);
        EXPECT_FLOAT_EQ(notes[i].velocity, expected[i].velocity);
    }
    EXPECT_EQ(notes.size(), 6u + (96 - 16) / 8);
}

TEST(Sequencer, RejectsChordTonesWithoutChords)
{
    EXPECT_THROW(music::ExpandScore(Parse("length 64\npattern p 2 0\nsection 0 a\n  play bass p 1")),
                 std::runtime_error);
}

music::StereoBuffer Sine(double hz, double amplitude, double seconds, bool bothChannels)
{
    music::StereoBuffer buffer(size_t(seconds * 44100));
    for (size_t i = 0; i < buffer.Frames(); ++i)
    {
        buffer.left[i] = float(amplitude * std::sin(2.0 * M_PI * hz * double(i) / 44100.0));
        buffer.right[i] = bothChannels ? buffer.left[i] : 0.0f;
    }
    return buffer;
}

TEST(Loudness, MatchesTheReferenceTones)
{
    // A full-scale 997 Hz tone in one channel reads -3.01 LUFS on any conforming meter.
    EXPECT_NEAR(music::IntegratedLoudness(Sine(997, 1.0, 5, false)), -3.01, 0.05);
    EXPECT_NEAR(music::IntegratedLoudness(Sine(997, 0.1, 5, true)), -20.0, 0.1);
    EXPECT_EQ(music::IntegratedLoudness(music::StereoBuffer(44100)), -INFINITY);
}

TEST(Loudness, GatesOutSilence)
{
    music::StereoBuffer tone = Sine(997, 0.1, 5, true);
    music::StereoBuffer padded(tone.Frames() * 3);
    std::copy(tone.left.begin(), tone.left.end(), padded.left.begin() + long(tone.Frames()));
    std::copy(tone.right.begin(), tone.right.end(), padded.right.begin() + long(tone.Frames()));
    // Averaged over all 15 s the tone would read 4.8 LU lower; the gate keeps only the blocks
    // that hold it (the ones straddling its edges, at -21 to -26 LUFS, pass the gate too).
    EXPECT_NEAR(music::IntegratedLoudness(padded), music::IntegratedLoudness(tone), 0.3);
}

TEST(Loudness, TruePeakSeesBetweenTheSamples)
{
    // A quarter of the sample rate with its samples on the zero crossings' neighbours: each
    // sample reads 0.707 of the wave's true height.
    music::StereoBuffer buffer(4410);
    for (size_t i = 0; i < buffer.Frames(); ++i)
        buffer.left[i] = buffer.right[i] = float(0.5 * std::sin(M_PI / 2 * double(i) + M_PI / 4));
    EXPECT_NEAR(music::TruePeak(buffer), 0.5, 0.01);
}

TEST(Limiter, HoldsTheCeilingAndLeavesQuietPassagesAlone)
{
    music::StereoBuffer buffer = Sine(220, 0.3, 2, true);
    for (size_t i = 44100; i < 44100 + 2000; ++i)
        buffer.left[i] *= 3.0f; // a burst to 0.9 on one side only
    music::StereoBuffer original = buffer;
    const float ceiling = 0.5f;
    music::LimitTruePeak(buffer, ceiling);
    EXPECT_LE(music::TruePeak(buffer), ceiling * 1.001);
    EXPECT_EQ(buffer.left[1000], original.left[1000]) << "before the burst";
    EXPECT_FLOAT_EQ(buffer.right[44100 + 1000] / original.right[44100 + 1000],
                    buffer.left[44100 + 1000] / original.left[44100 + 1000])
        << "both channels take the same gain, so the image does not shift";
    EXPECT_NEAR(buffer.left[88000] / original.left[88000], 1.0f, 0.01f) << "released after the burst";
}

TEST(Synthesizer, RendersTheSameBytesEveryTime)
{
    const std::string score =
        "length 64\nchord D D3 F3 A3\npattern p 4 0 1 2 x\npattern h 2 x o\n"
        "section 0 a\n chords 32 D\n play pad p 0.5\n play arp p 0.5 12\n play hat h 1\n"
        " play bubble p 1\n play snare h 1\n";
    std::vector<unsigned char> first = music::EncodeMp3(music::RenderScore(Parse(score)), 192);
    std::vector<unsigned char> second = music::EncodeMp3(music::RenderScore(Parse(score)), 192);
    EXPECT_EQ(first, second);
    EXPECT_GT(first.size(), 3u * 24000u * 9u / 10u) << "about three seconds at 192 kbit/s";
}

} // namespace
