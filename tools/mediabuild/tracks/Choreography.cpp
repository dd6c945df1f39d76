/*
 * Compiles readable choreography sources into binary key files through ByteWriter. Each source
 * line is split into words and checked by the parse helpers, which throw a runtime_error with
 * "path:line: message" through Fail. CompileTrack writes a key count, then one key per line.
 * CompileCamera first reads a "rows" header, then writes one 64-byte record per key after checking
 * word count, row order and range, yaw and pitch signs and that no spline touches a cut.
 */
#include "tracks/Choreography.h"

#include "core/Bytes.h"
#include "core/Files.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace media
{
namespace
{

[[noreturn]] void Fail(const std::string& path, int line, const std::string& message)
{
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + message);
}

float ParseNumber(const std::string& path, int line, const std::string& word)
{
    // On an exception used stays 0, so the check below rejects the word; "1.5x" stops at 3 of 4
    // characters and fails too.
    size_t used = 0;
    float value = 0;
    try
    {
        value = std::stof(word, &used);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    // stof accepts "inf" and "nan", which the finiteness test rejects.
    if (used != word.size() || !std::isfinite(value))
        Fail(path, line, "not a number: " + word);
    return value;
}

// previous is 64-bit so that -1 lets the first key sit at row 0 while rows still reach 0xFFFFFFFF.
uint32_t ParseRow(const std::string& path, int line, const std::string& word, int64_t previous)
{
    size_t used = 0;
    long long row = -1;
    try
    {
        row = std::stoll(word, &used);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    // The range test precedes the cast, so "-3" or 4294967296 fails instead of wrapping.
    if (used != word.size() || row < 0 || row > 0xFFFFFFFFll)
        Fail(path, line, "not a row: " + word);
    // Strictly increasing, so a repeated row is an error as well.
    if (row <= previous)
        Fail(path, line, "rows must increase");
    return static_cast<uint32_t>(row);
}

int ParseKind(const std::string& path, int line, const std::string& word,
              const std::array<const char*, 4>& names, int first)
{
    // The result is first plus the name's position, so track kinds run 0 to 3 and camera kinds 1
    // to 4.
    for (int i = 0; i < 4; ++i)
        if (word == names[static_cast<size_t>(i)])
            return first + i;
    Fail(path, line,
         "unknown interpolation '" + word + "' (expected " + names[0] + ", " + names[1] + ", " + names[2] +
             " or " + names[3] + ")");
}

} // namespace

std::vector<uint8_t> CompileTrack(const std::string& sourcePath)
{
    std::vector<SourceLine> lines = ReadSourceLines(sourcePath);
    ByteWriter out;
    // The count equals the number of source lines, since each line either becomes one key or
    // throws.
    out.UInt(static_cast<uint32_t>(lines.size()));
    int64_t previous = -1;
    for (const SourceLine& line : lines)
    {
        std::vector<std::string> words = SplitWords(line.text);
        if (words.size() != 3)
            Fail(sourcePath, line.number, "expected <row> <value> <kind>");
        uint32_t row = ParseRow(sourcePath, line.number, words[0], previous);
        previous = row;
        // Each key takes 4 + 4 + 1 = 9 bytes: row, value, kind.
        out.UInt(row);
        out.Float(ParseNumber(sourcePath, line.number, words[1]));
        out.Byte(static_cast<uint8_t>(
            ParseKind(sourcePath, line.number, words[2], {"step", "linear", "smooth", "ramp"}, 0)));
    }
    return out.bytes;
}

std::vector<uint8_t> CompileCamera(const std::string& sourcePath)
{
    std::vector<SourceLine> lines = ReadSourceLines(sourcePath);
    if (lines.empty())
        Fail(sourcePath, 1, "empty camera path");
    std::vector<std::string> header = SplitWords(lines[0].text);
    if (header.size() != 2 || header[0] != "rows")
        Fail(sourcePath, lines[0].number, "expected 'rows <count>' first");
    // Passing 0 as previous makes a count of 0 fail as "rows must increase".
    uint32_t rowCount = ParseRow(sourcePath, lines[0].number, header[1], 0);
    if (rowCount > kMaxCameraRows)
        Fail(sourcePath, lines[0].number,
             "a camera path has at most " + std::to_string(kMaxCameraRows) + " rows, not " + header[1]);

    ByteWriter out;
    out.Int(static_cast<int32_t>(rowCount));
    // The header line is not a key, hence one less than the line count.
    out.Int(static_cast<int32_t>(lines.size() - 1));
    int64_t previous = -1;
    bool previousIsSpline = false;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        const SourceLine& line = lines[i];
        std::vector<std::string> words = SplitWords(line.text);
        // With a cut there are 17 words: row, seven values, kind, "cut", seven values; the kind
        // stays at word 8 in both forms.
        bool cut = words.size() == 17 && words[9] == "cut";
        if (words.size() != 9 && !cut)
            Fail(sourcePath, line.number,
                 "expected <row> <x y z yaw pitch roll fov> <kind> [cut <7 values>]");
        uint32_t row = ParseRow(sourcePath, line.number, words[0], previous);
        // Rows count from 0, so "rows 5000" allows keys at rows 0 to 4999.
        if (row >= rowCount)
            Fail(sourcePath, line.number, "row beyond the path's row count");
        previous = row;
        std::array<float, 7> outgoing{}, incoming{};
        for (size_t k = 0; k < 7; ++k)
        {
            outgoing[k] = ParseNumber(sourcePath, line.number, words[1 + k]);
            // Without a cut the incoming values copy the outgoing ones, so every record holds both
            // sets.
            incoming[k] = cut ? ParseNumber(sourcePath, line.number, words[10 + k]) : outgoing[k];
        }
        // The demo treats negative yaw and pitch specially; 0 … 360 keeps their meaning plain.
        for (const auto* values : {&outgoing, &incoming})
            if ((*values)[3] < 0 || (*values)[4] < 0)
                Fail(sourcePath, line.number, "write yaw and pitch as 0 … 360 (for example 340, not -20)");
        // A record is 4 + 28 + 28 + 4 = 64 bytes, matching the header's description.
        out.Int(static_cast<int32_t>(row));
        for (float v : outgoing)
            out.Float(v);
        for (float v : incoming)
            out.Float(v);
        int kind = ParseKind(sourcePath, line.number, words[8], {"step", "linear", "smooth", "spline"}, 1);
        // A spline bends by the keys on either side of its segment; across a cut those belong to
        // another shot, and the camera would swing far out of both.
        constexpr int kSpline = 4;
        // previousIsSpline means the segment ending at this key is a spline, so a cut here would
        // end it at a cut.
        if (cut && (kind == kSpline || previousIsSpline))
            Fail(sourcePath, line.number, "a spline may not start at a cut or end at one; use smooth");
        previousIsSpline = kind == kSpline;
        out.Int(kind);
    }
    return out.bytes;
}

} // namespace media
